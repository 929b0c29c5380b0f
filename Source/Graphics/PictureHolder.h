#pragma once

namespace Zephal::Graphics {

// A drawer that holds decoded pictures and can let go of them at once, as a window does with what a
// refused skin built: its slots keep their number and become empty, so the drawer stays usable,
// draws nothing where a picture was, and its size stays as it was set. Main thread.
class IPictureHolder
{
public:
    virtual void ReleasePictures() = 0;

protected:
    ~IPictureHolder() = default;
};

}  // namespace Zephal::Graphics
