#pragma once

#include "Core/CharString.h"
#include "DataModel/CaptureString.h"
#include "DataModel/MultipleCaptureObjectLink.h"

namespace Zephal::DataModel::Objects {

// The multiple-capture link over strings: every transfer joins the source texts, in source order,
// with the separator between two of them, and writes the result to every destination (one that is
// also the source that changed included). With no source the result is the empty text.
class CMultipleCaptureStringLink : public TMultipleCaptureObjectLink<IConstCaptureString, ICaptureString>
{
public:
    CMultipleCaptureStringLink() = default;
    ~CMultipleCaptureStringLink() override = default;

    // Null reads as ""; a new separator transfers when enabled and not on-change-only.
    void SetSeparator(const char* separator);
    const char* GetSeparator() const { return m_Separator.GetString(); }

protected:
    void Transfer(IConstCaptureString* changed) override;

private:
    Core::CCharString m_Separator;
};

}  // namespace Zephal::DataModel::Objects
