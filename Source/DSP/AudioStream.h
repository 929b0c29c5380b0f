#pragma once

namespace Zephal::Audio::DSP {

// One channel of 32-bit float samples: sample k (0 <= k < GetSize) lives at GetData() + k * GetStride().
// A stride of 0 makes every sample read (and write) the same float. Streams are never deleted through
// this interface; each is destroyed by its container through its concrete type.
class IAudioStream
{
public:
    virtual const float* GetData() const = 0;
    // Null for a stream that cannot be written.
    virtual float* GetData() = 0;
    virtual int GetSize() const = 0;
    virtual int GetStride() const = 0;

protected:
    ~IAudioStream() = default;
};

// A view on a float buffer that belongs to someone else (or, with the ownership flag, one freed with
// array delete when the stream dies). Its owner sets the fields directly.
class CAudioStream : public IAudioStream
{
public:
    CAudioStream() = default;
    CAudioStream(const CAudioStream&) = delete;
    CAudioStream& operator=(const CAudioStream&) = delete;
    virtual ~CAudioStream();

    const float* GetData() const override { return m_Buffer ? m_Buffer + m_Offset : nullptr; }
    float* GetData() override { return m_Buffer ? m_Buffer + m_Offset : nullptr; }
    // The span in floats divided by the stride; the span itself for a stride of 0.
    int GetSize() const override { return m_Stride != 0 ? m_Size / m_Stride : m_Size; }
    int GetStride() const override { return m_Stride; }

    // The buffer, and whether this stream frees it (array delete); a buffer owned before is freed.
    void SetBuffer(float* buffer, bool ownsBuffer = false);
    // Added, in floats, to the buffer to give the first sample.
    void SetOffset(int offset) { m_Offset = offset; }
    // The number of floats the stream spans.
    void SetSpan(int size) { m_Size = size; }
    void SetStride(int stride) { m_Stride = stride; }

private:
    float* m_Buffer = nullptr;
    int m_Offset = 0;
    int m_Size = 0;
    int m_Stride = 1;
    bool m_OwnsBuffer = false;
};

}  // namespace Zephal::Audio::DSP
