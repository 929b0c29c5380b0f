#pragma once

// The declarations the plug-in binding and the stand-in host share: identifiers, result codes, the
// host-side interfaces (each operation's position in its table is fixed by its order of declaration:
// positions 0 to 2 are the IACFUnknown operations), the interfaces the host calls on the plug-in, and
// the byte records both sides exchange. Host interfaces have no virtual destructor: their objects are
// released through their reference count, never deleted by the other side.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace ZephalExt::AAXHost {

// A 16-byte interface or component identifier in the usual little-endian GUID layout.
struct CACFUID
{
    uint32_t m_Data1;
    uint16_t m_Data2;
    uint16_t m_Data3;
    uint8_t m_Data4[8];

    bool operator==(const CACFUID& other) const { return std::memcmp(this, &other, sizeof(CACFUID)) == 0; }
};

// A four-character code: the first character is the most significant byte.
constexpr int32_t FourCharCode(const char (&code)[5])
{
    return static_cast<int32_t>((uint32_t(uint8_t(code[0])) << 24) | (uint32_t(uint8_t(code[1])) << 16) |
                                (uint32_t(uint8_t(code[2])) << 8) | uint32_t(uint8_t(code[3])));
}

namespace Result {
constexpr int32_t kSuccess = 0;
constexpr int32_t kNoSuchParameter = -20001;
constexpr int32_t kConversionFailed = -20002;
constexpr int32_t kNullObject = -20004;
constexpr int32_t kChunkIndexOutOfRange = -20006;
constexpr int32_t kChunkIdNotHandled = -20007;
constexpr int32_t kChunkSizeChanged = -20008;
constexpr int32_t kUnimplemented = -20009;
constexpr int32_t kNotInitialized = -20011;
constexpr int32_t kNoInterface = int32_t(0x80000004u);
constexpr int32_t kHostInterfaceMissing = int32_t(0x80000005u);
constexpr int32_t kUnexpected = int32_t(0x8000FFFFu);
}  // namespace Result

namespace Uid {
constexpr CACFUID kUnknown{0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr CACFUID kPluginDefinition{0x00EEF015, 0x7FD0, 0x11D6, {0x84, 0x85, 0x00, 0x30, 0x65, 0x42, 0xA0, 0x24}};
constexpr CACFUID kComponentFactory{0x382B6A96, 0x7FD0, 0x11D6, {0xBC, 0xFE, 0x00, 0x30, 0x65, 0x42, 0xA0, 0x24}};
constexpr CACFUID kHostServicesComponent{0x88882C2D, 0xEBBC, 0x42EF, {0xC0, 0xAB, 0x89, 0x81, 0xB0, 0xBD, 0x0C, 0xCA}};
constexpr CACFUID kHostServices{0x96D42C2D, 0xEBBC, 0x41EF, {0xB0, 0xAB, 0x99, 0x91, 0xA0, 0xED, 0x0C, 0xCA}};
constexpr CACFUID kCollectionComponent{0x89882C2D, 0x77BC, 0x42EF, {0x70, 0x7B, 0x79, 0x81, 0xB7, 0xBD, 0x0C, 0xCA}};
constexpr CACFUID kCollection{0x96D42C2D, 0xEBBC, 0x41DF, {0xB1, 0xAB, 0x99, 0x91, 0xA2, 0xEE, 0x0C, 0xCA}};
constexpr CACFUID kEffectDescriptorComponent{
    0x89872C2D, 0x75BC, 0x423F, {0x40, 0x1B, 0xF9, 0xA1, 0xBA, 0xAD, 0x0C, 0xCA}};
constexpr CACFUID kEffectDescriptor{0x96D42C2D, 0xEBBC, 0x41EF, {0xD1, 0xCB, 0x49, 0x94, 0x42, 0xE4, 0x0F, 0xDA}};
constexpr CACFUID kComponentDescriptorComponent{
    0x94872C3D, 0x95BC, 0x413D, {0xD0, 0xDB, 0xD9, 0xB1, 0x2A, 0xAD, 0x0C, 0xCA}};
constexpr CACFUID kComponentDescriptor{0x96E42C2D, 0xE2BC, 0x51EF, {0x61, 0xC7, 0x48, 0x99, 0x4A, 0xEB, 0x0C, 0xDA}};
constexpr CACFUID kPropertyMapComponent{0xA587AD3D, 0xD53C, 0x4ADC, {0xD0, 0xDD, 0xD9, 0xD1, 0x2D, 0xDD, 0xDC, 0xDA}};
constexpr CACFUID kPropertyMap{0x96EE2C2D, 0xEECC, 0x5EFF, {0xE2, 0xD7, 0xE8, 0x49, 0xE3, 0xE2, 0xEE, 0xEE}};
constexpr CACFUID kAutomationDelegate{0x9D5E3D3D, 0x42DC, 0x5EFA, {0x22, 0x17, 0xEE, 0xE2, 0xE8, 0xE5, 0x3E, 0x2E}};
constexpr CACFUID kController{0x9D5E3E3D, 0x52DC, 0x5EFB, {0x20, 0x18, 0xDE, 0x1D, 0xE2, 0xE6, 0x3F, 0x4E}};
constexpr CACFUID kViewContainer{0x22DA0BBC, 0xD550, 0x4D5E, {0x8C, 0xC6, 0x73, 0x44, 0x83, 0xB8, 0x83, 0x7F}};
constexpr CACFUID kEffectParameters{0x964E333D, 0x334C, 0x533F, {0xC2, 0xC7, 0x38, 0x34, 0xC3, 0xC2, 0x3E, 0x3E}};
constexpr CACFUID kEffectGUI{0x964E323D, 0x424C, 0x5E1A, {0x22, 0x27, 0x28, 0x24, 0x23, 0x22, 0x2E, 0x1E}};
constexpr CACFUID kTransport{0x5CEE4EF4, 0x6337, 0x4359, {0xB6, 0x3B, 0xFE, 0x58, 0xDC, 0x36, 0x54, 0x3A}};
}  // namespace Uid

// Values both sides agree on where the binding leaves the choice open.
constexpr int32_t kViewTypeDesktop = 1;  // the kind of native view the stand-in host offers
constexpr int32_t kProcedureCreateParameters = 0;
constexpr int32_t kProcedureCreateGUI = 1;
constexpr int32_t kCustomDataGUI = FourCharCode("igui");
// Custom data "crvs" with a size of sizeof(void*): a pointer to the instance's IHostCurveReader, the
// same object for the instance's life, whatever window controller the module installs.
constexpr int32_t kCustomDataCurves = FourCharCode("crvs");
// Custom data "crvk", sized likewise: a pointer to the instance's IHostCurveSamples (a module may not
// offer it; the curves are then read through the IHostCurveReader alone).
constexpr int32_t kCustomDataCurveSamples = FourCharCode("crvk");
// Custom data "prst", sized likewise: a pointer to the instance's IHostPresetList.
constexpr int32_t kCustomDataPresets = FourCharCode("prst");
// Custom data "unit", sized likewise: a pointer to the instance's IHostParameterUnits.
constexpr int32_t kCustomDataUnits = FourCharCode("unit");
constexpr int32_t kChunkHeaderSize = 56;
constexpr int kMaxQueuedItemSize = 14;

class IACFUnknown
{
public:
    virtual int32_t QueryInterface(const CACFUID& iid, void** out) = 0;  // 0
    virtual uint32_t AddRef() = 0;                                       // 1
    virtual uint32_t Release() = 0;                                      // 2
};

// Asked for on the host's IACFUnknown; creates host objects by component and interface identifier.
class IHostComponentFactory : public IACFUnknown
{
public:
    virtual int32_t CreateComponent(const CACFUID& component, IACFUnknown* outer, const CACFUID& iid,
                                    void** out) = 0;  // 3
};

// Arguments of operations whose meaning nobody on the plug-in side relies on; passed through unchanged.
using TPass = intptr_t;

class IHostCollection : public IACFUnknown
{
public:
    virtual int32_t Reserved3(TPass a) = 0;
    virtual int32_t Reserved4(TPass a) = 0;
    virtual int32_t Reserved5(TPass a) = 0;
    virtual int32_t Reserved6(TPass a) = 0;
    virtual int32_t AddEffect(const char* effectId, IACFUnknown* descriptor) = 0;  // 7
    virtual int32_t SetManufacturerName(const char* name) = 0;                     // 8
    virtual int32_t AddPackageName(const char* name) = 0;                          // 9
    virtual int32_t SetPackageVersion(uint32_t version) = 0;                       // 10
};

class IHostEffectDescriptor : public IACFUnknown
{
public:
    virtual int32_t AddComponent(IACFUnknown* component) = 0;                    // 3
    virtual int32_t AddName(const char* name) = 0;                               // 4
    virtual int32_t Reserved5(TPass a) = 0;                                      // 5
    virtual int32_t Reserved6(TPass a, TPass b) = 0;                             // 6
    virtual int32_t AddProcedure(void* procedure, int32_t selector) = 0;         // 7
    virtual int32_t Reserved8(IACFUnknown* propertyMap) = 0;                     // 8
    virtual int32_t Reserved9(TPass a, TPass b) = 0;                             // 9
    virtual int32_t Reserved10(TPass a, TPass b, IACFUnknown* propertyMap) = 0;  // 10
};

class IHostComponentDescriptor : public IACFUnknown
{
public:
    virtual int32_t Reserved3() = 0;                                                                // 3
    virtual int32_t Reserved4(TPass a, TPass b) = 0;                                                // 4
    virtual int32_t AddAudioIn(int32_t field) = 0;                                                  // 5
    virtual int32_t AddAudioOut(int32_t field) = 0;                                                 // 6
    virtual int32_t AddAudioBufferLength(int32_t field) = 0;                                        // 7
    virtual int32_t Reserved8(TPass a) = 0;                                                         // 8
    virtual int32_t Reserved9(TPass a) = 0;                                                         // 9
    virtual int32_t Reserved10(TPass a) = 0;                                                        // 10
    virtual int32_t AddDataInPort(int32_t field, int32_t packetSize, int32_t portKind) = 0;         // 11
    virtual int32_t Reserved12(TPass a, TPass b, TPass c) = 0;                                      // 12
    virtual int32_t Reserved13(TPass a, TPass b, TPass c) = 0;                                      // 13
    virtual int32_t Reserved14(TPass a, TPass b) = 0;                                               // 14
    virtual int32_t AddMIDINode(int32_t field, int32_t kind, const char* name, uint32_t mask) = 0;  // 15
    virtual int32_t AddProcessProcedure(void* procedure, IACFUnknown* propertyMap, TPass a, TPass b,
                                        TPass c) = 0;                                                       // 16
    virtual int32_t Reserved17(TPass a, TPass b, IACFUnknown* propertyMap, TPass c, TPass d, TPass e) = 0;  // 17
    virtual int32_t Reserved18(TPass a, TPass b, TPass c) = 0;                                              // 18
};

class IHostPropertyMap : public IACFUnknown
{
public:
    virtual bool GetProperty(int32_t id, int32_t* value) = 0;    // 3
    virtual int32_t AddProperty(int32_t id, int32_t value) = 0;  // 4
    virtual int32_t RemoveProperty(int32_t id) = 0;              // 5
};

class IHostServices : public IACFUnknown
{
public:
    virtual int32_t Reserved3(TPass a, TPass b, TPass c) = 0;  // 3
    virtual int32_t Reserved4(TPass a, TPass b) = 0;           // 4
};

class IHostController : public IACFUnknown
{
public:
    virtual int32_t Reserved3(TPass a) = 0;                                         // 3
    virtual int32_t GetSampleRate(float* rate) = 0;                                 // 4
    virtual int32_t GetInputStemFormat(int32_t* format) = 0;                        // 5
    virtual int32_t GetOutputStemFormat(int32_t* format) = 0;                       // 6
    virtual int32_t Reserved7(TPass a) = 0;                                         // 7
    virtual int32_t Reserved8(TPass a) = 0;                                         // 8
    virtual int32_t Reserved9(TPass a) = 0;                                         // 9
    virtual int32_t SetSignalLatency(int32_t samples) = 0;                          // 10
    virtual int32_t Reserved11(TPass a) = 0;                                        // 11
    virtual int32_t PostPacket(int32_t field, const void* data, int32_t size) = 0;  // 12
    virtual int32_t Reserved13(TPass a) = 0;                                        // 13
    virtual int32_t Reserved14(TPass a) = 0;                                        // 14
    virtual int32_t Reserved15(TPass a) = 0;                                        // 15
    virtual int32_t Reserved16(TPass a) = 0;                                        // 16
    virtual int32_t Reserved17(TPass a) = 0;                                        // 17
    virtual int32_t Reserved18(TPass a) = 0;                                        // 18
    virtual int32_t GetNextQueuedItem(int32_t* port, void* item) = 0;  // 19; item holds kMaxQueuedItemSize bytes
};

class IHostTransport : public IACFUnknown
{
public:
    virtual int32_t Reserved3(TPass a) = 0;
    virtual int32_t Reserved4(TPass a) = 0;
    virtual int32_t Reserved5(TPass a) = 0;
    virtual int32_t Reserved6(TPass a) = 0;
    virtual int32_t Reserved7(TPass a) = 0;
    virtual int32_t Reserved8(TPass a) = 0;
    virtual int32_t Reserved9(TPass a) = 0;
    virtual int32_t Reserved10(TPass a) = 0;
    virtual int32_t Reserved11(TPass a) = 0;
    virtual int32_t Reserved12(TPass a) = 0;
};

// The host's size record: the height first, then the width.
struct CHostPoint
{
    float m_Vertical;
    float m_Horizontal;
};

class IHostViewContainer : public IACFUnknown
{
public:
    virtual int32_t GetType() = 0;                            // 3
    virtual void* GetPtr() = 0;                               // 4
    virtual int32_t Reserved5(TPass a) = 0;                   // 5
    virtual int32_t SetViewSize(const CHostPoint& size) = 0;  // 6
    virtual int32_t Reserved7(TPass a) = 0;                   // 7
    virtual int32_t Reserved8(TPass a) = 0;                   // 8
    virtual int32_t Reserved9(TPass a) = 0;                   // 9
};

class IHostAutomationDelegate : public IACFUnknown
{
public:
    virtual int32_t RegisterParameter(const char* id) = 0;                  // 3
    virtual int32_t UnregisterParameter(const char* id) = 0;                // 4
    virtual int32_t PostSetValueRequest(const char* id, double value) = 0;  // 5
    virtual int32_t PostCurrentValue(const char* id, double value) = 0;     // 6
    virtual int32_t PostTouchRequest(const char* id) = 0;                   // 7
    virtual int32_t PostReleaseRequest(const char* id) = 0;                 // 8
    virtual int32_t Reserved9(TPass a) = 0;                                 // 9
};

// One MIDI message as the host delivers and receives it: 14 bytes.
struct __attribute__((packed)) CHostMIDIPacket
{
    uint32_t m_Timestamp;
    uint32_t m_Length;
    uint8_t m_Data[4];
    uint8_t m_IsImmediate;
    uint8_t m_Padding;
};
static_assert(sizeof(CHostMIDIPacket) == 14);

struct CHostMIDIStream
{
    uint32_t m_PacketCount;
    CHostMIDIPacket* m_Packets;
};

// A MIDI node of one instance, handed in the algorithm context.
class IHostMIDINode
{
public:
    // Render thread; no allocation, no lock.
    virtual CHostMIDIStream* GetNodeBuffer() = 0;
    // Render thread; the host copies the packet into storage reserved beforehand.
    virtual int32_t PostMIDIPacket(const CHostMIDIPacket* packet) = 0;
};

// The fields of the algorithm context, in field-index order; each is one pointer.
namespace ContextField {
constexpr int kBypassPacket = 0;
constexpr int kRenderContextPacket = 1;  // points at a packet of sizeof(void*) bytes holding a pointer
constexpr int kInputs = 2;
constexpr int kOutputs = 3;
constexpr int kSampleCount = 4;
constexpr int kMIDIIn = 5;
constexpr int kMIDIOut = 6;
constexpr int kCount = 7;
}  // namespace ContextField

struct CAlgorithmContext
{
    void* m_Fields[ContextField::kCount];
};

// The host's chunk record: a 56-byte header, then the data. Integers are in native byte order.
struct CHostChunkHeader
{
    int32_t m_Size;
    int32_t m_Version;
    int32_t m_Manufacturer;
    int32_t m_Product;
    int32_t m_Plugin;
    int32_t m_ChunkId;
    char m_Name[32];
};
static_assert(sizeof(CHostChunkHeader) == kChunkHeaderSize);

inline unsigned char* ChunkData(CHostChunkHeader* chunk)
{
    return reinterpret_cast<unsigned char*>(chunk) + kChunkHeaderSize;
}
inline const unsigned char* ChunkData(const CHostChunkHeader* chunk)
{
    return reinterpret_cast<const unsigned char*>(chunk) + kChunkHeaderSize;
}

// The string object exchanged with the plug-in (both directions).
class AAX_IString
{
public:
    virtual ~AAX_IString() = default;
    virtual uint32_t Length() const = 0;
    virtual uint32_t MaxLength() const = 0;
    virtual const char* Get() const = 0;
    virtual void Set(const char* text) = 0;
    virtual AAX_IString& Assign(const AAX_IString& other) = 0;
    virtual AAX_IString& Assign(const char* text) = 0;
};

class AAX_IParameter;  // opaque to the host

// What the host calls on an instance's effect-parameters object. Operations marked Ignored
// answer fixed values; their arguments are passed through unchanged.
class AAX_IACFEffectParameters : public IACFUnknown
{
public:
    virtual int32_t OnHostInit(IACFUnknown* controller) = 0;  // 3
    virtual int32_t OnHostUninit() = 0;                       // 4
    virtual int32_t Ignored5(TPass a) = 0;                    // 5
    virtual int32_t GetParameterCount(int32_t* count) const = 0;
    virtual int32_t GetMasterBypassId(AAX_IString* id) const = 0;
    virtual int32_t IsParameterAutomatable(const char* id, bool* automatable) const = 0;
    virtual int32_t GetParameterStepCount(const char* id, int32_t* steps) const = 0;  // 9
    virtual int32_t GetParameterName(const char* id, AAX_IString* name) const = 0;
    virtual int32_t GetParameterNameOfLength(const char* id, AAX_IString* name, int32_t maxLength) const = 0;
    virtual int32_t GetParameterDefaultNormalized(const char* id, double* value) const = 0;
    virtual int32_t SetParameterDefaultNormalized(const char* id, double value) = 0;
    virtual int32_t GetParameterType(const char* id, int32_t* type) const = 0;  // 14
    virtual int32_t GetParameterOrientation(const char* id, int32_t* orientation) const = 0;
    virtual int32_t GetParameterObject(const char* id, AAX_IParameter** parameter) = 0;
    virtual int32_t GetParameterIndex(const char* id, int32_t* index) const = 0;
    virtual int32_t GetParameterIdAt(int32_t index, AAX_IString* id) const = 0;
    virtual int32_t Ignored19(TPass a, TPass b, int32_t* out) const = 0;  // 19
    virtual int32_t GetParameterValueFromText(const char* id, double* value, const AAX_IString* text) const = 0;
    virtual int32_t GetParameterTextFromValue(const char* id, double value, AAX_IString* text,
                                              int32_t maxLength) const = 0;
    virtual int32_t GetParameterValueText(const char* id, AAX_IString* text, int32_t maxLength) const = 0;
    virtual int32_t GetParameterNormalized(const char* id, double* value) const = 0;
    virtual int32_t SetParameterNormalized(const char* id, double value) = 0;  // 24
    virtual int32_t SetParameterNormalizedRelative(const char* id, double step) = 0;
    virtual int32_t TouchParameter(const char* id) = 0;
    virtual int32_t ReleaseParameter(const char* id) = 0;
    virtual int32_t Ignored28(TPass a) = 0;                                                       // 28
    virtual int32_t UpdateParameterNormalized(const char* id, double value, int32_t source) = 0;  // 29
    virtual int32_t UpdateParameterNormalizedRelative(const char* id, double step) = 0;
    virtual int32_t PostDirtyPackets() = 0;  // 31
    virtual int32_t ClearFieldData(int32_t field, void* buffer, int32_t size) const = 0;
    virtual int32_t GetChunkCount(int32_t* count) const = 0;
    virtual int32_t GetChunkIdAt(int32_t index, int32_t* id) const = 0;
    virtual int32_t GetStateChunkSize(int32_t id, int32_t* size) = 0;  // 35
    virtual int32_t SaveStateChunk(int32_t id, CHostChunkHeader* chunk) = 0;
    virtual int32_t RestoreStateChunk(int32_t id, const CHostChunkHeader* chunk) = 0;
    virtual int32_t IsStateChunkEqual(const CHostChunkHeader* chunk, bool* equal) = 0;
    virtual int32_t GetChangeCount(int32_t* count) const = 0;                                               // 39
    virtual int32_t Ignored40(TPass a) = 0;                                                                 // 40
    virtual int32_t Ignored41(TPass a) = 0;                                                                 // 41
    virtual int32_t GetHostCustomData(int32_t type, int32_t size, void* data, int32_t* written) const = 0;  // 42
    virtual int32_t Ignored43(TPass a) = 0;                                                                 // 43
    virtual int32_t DrainControllerQueue() = 0;                                                             // 44
};

// What the host calls on an effect-GUI object.
class AAX_IACFEffectGUI : public IACFUnknown
{
public:
    virtual int32_t OnHostInit(IACFUnknown* host) = 0;             // 3
    virtual int32_t OnHostUninit() = 0;                            // 4
    virtual int32_t Ignored5(TPass a) = 0;                         // 5
    virtual int32_t SetViewContainer(IACFUnknown* container) = 0;  // 6
    virtual int32_t GetPreferredSize(CHostPoint* size) const = 0;  // 7
    virtual int32_t Ignored8(TPass a) = 0;                         // 8
    virtual int32_t OnParameterUpdated(const char* id) = 0;        // 9
    virtual int32_t Ignored10(TPass a) = 0;                        // 10
    virtual int32_t Ignored11(TPass a) = 0;                        // 11
};

// Where a curve is known: count points equally spaced from m_First to m_Last (count 0: no sampling is
// known and the curve is read wherever asked).
struct CHostCurveGrid
{
    float m_First;
    float m_Last;
    int32_t m_Count;
};

// The published curves of an instance as a host reads them (custom data kCustomDataCurves). The host
// and the module each hold their own copy of the framework, so only plain values cross: the module's
// objects stay behind these operations. Any thread; each read copies the curve under the instance's
// lock and may allocate; counts and names are fixed once the host has initialised the instance (0
// curves before).
class IHostCurveReader
{
public:
    virtual int32_t GetCurveCount() const = 0;
    // Copies the name, cut to size - 1 bytes and NUL-terminated; answers its whole length, or -1 for
    // no such curve.
    virtual int32_t GetCurveName(int32_t index, char* name, int32_t size) const = 0;
    // The curve's own sampling; false for no such curve.
    virtual bool GetCurveGrid(int32_t index, CHostCurveGrid* grid) const = 0;
    // The curve's values at count abscissas (frequencies) into values; false, nothing written, for no
    // such curve or a negative count.
    virtual bool ReadCurve(int32_t index, const float* at, float* values, int32_t count) const = 0;

protected:
    ~IHostCurveReader() = default;
};

// The samples that the published curves hold at their own grid's points (custom data
// kCustomDataCurveSamples): what IHostCurveReader::ReadCurve reads at those points, without
// interpolation, for a host that reads a curve where it is known. Threads and copies as there.
class IHostCurveSamples
{
public:
    // Copies count samples from point first of the grid on into samples, and the curve's values at
    // atCount abscissas into values (as ReadCurve reads them), both from one copy of the curve, when
    // its grid still is grid; false, nothing written, for no such curve, a curve of another grid (or
    // none), points outside it or a negative count.
    virtual bool ReadCurveSamples(int32_t index, const CHostCurveGrid& grid, int32_t first, float* samples,
                                  int32_t count, const float* at, float* values, int32_t atCount) const = 0;

protected:
    ~IHostCurveSamples() = default;
};

// The presets an instance offers (custom data kCustomDataPresets), with plain values only as above.
// Main thread; fixed once the host has initialised the instance (none before).
class IHostPresetList
{
public:
    virtual int32_t GetPresetCount() const = 0;
    // As GetCurveName.
    virtual int32_t GetPresetName(int32_t index, char* name, int32_t size) const = 0;
    // Applies the preset to the instance; false for no such preset.
    virtual bool LoadPreset(int32_t index) = 0;

protected:
    ~IHostPresetList() = default;
};

// The unit of each host parameter ("ms", "dB", ...), by its index among the host parameters, with
// plain values only as above. Any thread; fixed once the host has initialised the instance.
class IHostParameterUnits
{
public:
    // As GetCurveName; a parameter without a unit answers 0 and an empty text.
    virtual int32_t GetParameterUnit(int32_t index, char* unit, int32_t size) const = 0;

protected:
    ~IHostParameterUnits() = default;
};

// The module's exports and the procedures it registers.
using TStartupProc = int32_t (*)(IACFUnknown*);
using TShutdownProc = int32_t (*)(IACFUnknown*);
using TCanUnloadNowProc = int32_t (*)(IACFUnknown*);
using TGetClassFactoryProc = int32_t (*)(IACFUnknown*, const CACFUID*, const CACFUID*, void**);
using TRegisterComponentProc = int32_t (*)(IACFUnknown*, const CACFUID*, void**);
using TRegisterPluginProc = int32_t (*)(IACFUnknown*, IACFUnknown**);
using TCreateObjectProc = IACFUnknown* (*)();
using TAlgorithmProc = void (*)(CAlgorithmContext* const* contexts, const void* end);

// Component properties the binding declares.
namespace Property {
constexpr int32_t kManufacturerId = 11;
constexpr int32_t kProductId = 12;
constexpr int32_t kComponentIndex = 13;
constexpr int32_t kInputStemFormat = 51;
constexpr int32_t kOutputStemFormat = 52;
constexpr int32_t kNativeProcess = 60;
}  // namespace Property

}  // namespace ZephalExt::AAXHost
