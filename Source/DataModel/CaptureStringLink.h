#pragma once

#include "DataModel/CaptureObjectLink.h"
#include "DataModel/CaptureString.h"

namespace Zephal::DataModel::Objects {

// Keeps a writable string equal to another: each transfer hands the destination the source's text,
// which the destination copies.
class CCaptureStringLink : public TCaptureObjectLink<IConstCaptureString, ICaptureString>
{
public:
    CCaptureStringLink(IConstCaptureString* source = nullptr, ICaptureString* destination = nullptr)
        : TCaptureObjectLink(source, destination)
    {
    }
};

}  // namespace Zephal::DataModel::Objects
