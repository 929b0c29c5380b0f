/*
 * Builds the input and output descriptions by resizing each collection's vector, then giving every
 * entry a default name and an empty description. When the caller passes an array, each entry is
 * then overwritten from it.
 */
#include "DSP/ProcessInfo.h"

namespace Zephal::Audio::DSP {

namespace {

template <class Info, class Collection>
void FillInfos(Collection& collection, int count, const char* name, const Info* infos)
{
    // A negative count is treated as 0.
    collection.GetVector().Resize(count > 0 ? count : 0, true);
    for (int i = 0; i < collection.GetCount(); ++i) {
        collection.GetVector()[i].SetName(name);
        collection.GetVector()[i].SetDescription("");
    }
    // Defaults are written before this test, so without an array every entry still has a name.
    if (infos == nullptr)
        return;
    for (int i = 0; i < collection.GetCount(); ++i)
        collection.GetVector()[i].CopyFrom(infos[i]);
}

}  // namespace

CProcessInfo::CProcessInfo(int inputCount, int outputCount, const CInputInfo* inputs, const COutputInfo* outputs)
{
    FillInfos(m_Inputs, inputCount, "In", inputs);
    FillInfos(m_Outputs, outputCount, "Out", outputs);
}

}  // namespace Zephal::Audio::DSP
