/*
 * Wraps each parameter description in a capture parameter that owns a copy of the description and
 * starts at its default. The same storage serves as the writable input set or the read-only output
 * set, depending on the interface it is instantiated with. For example, a description ranging from
 * -2 to 12 with default 3 gives a parameter that already reads 3.
 */
#pragma once

#include "DataModel/CaptureParam.h"
#include "Plugin/GUIConnections.h"

#include <memory>
#include <vector>

namespace Zephal::Testing {

// Host parameters as the binding's adapters stand for them: one captured float per description,
// holding its default.
template <class Interface>
class THostParams : public Containers::IVector<Interface>
{
public:
    explicit THostParams(const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& infos)
    {
        for (int i = 0; i < infos.GetCount(); ++i) {
            auto param = std::make_unique<DataModel::Objects::CCaptureParam>();
            param->GetParamInfo().CopyFrom(infos.GetAt(i));
            // The value starts at the description's default, so a test sees what a freshly
            // initialised host holds.
            param->Set(infos.GetAt(i).GetDefault());
            m_Params.push_back(std::move(param));
        }
    }

    int GetCount() const override { return int(m_Params.size()); }
    const Interface& GetAt(int index) const override { return *m_Params[static_cast<std::size_t>(index)]; }
    Interface& GetAt(int index) override { return *m_Params[static_cast<std::size_t>(index)]; }
    // Gives the concrete capture type whatever the interface, so a test can set an output
    // parameter that the plug-in itself only reads.
    DataModel::Objects::CCaptureParam& Param(int index) { return *m_Params[static_cast<std::size_t>(index)]; }

private:
    // Each parameter lives on the heap, so references handed out by GetAt stay valid while the
    // vector grows.
    std::vector<std::unique_ptr<DataModel::Objects::CCaptureParam>> m_Params;
};

using CHostInputParams = THostParams<DataModel::Objects::ICaptureParam>;
using CHostOutputParams = THostParams<DataModel::Objects::IConstCaptureParam>;

}  // namespace Zephal::Testing
