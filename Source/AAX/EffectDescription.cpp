/*
 * Builds the effect description that the host reads at registration. DescribePluginEffects creates
 * a plug-in filter only to read its process info. DescribeEffect adds the names, the parameter and
 * GUI creation procedures, and one or two components. Every component gets the same data ports,
 * audio ports and MIDI nodes, but its own stem formats and index. The name variants from
 * GetPluginNameVariants go both to the effect and to the package.
 */
#include "AAX/EffectDescription.h"

#include "AAX/AAXPluginGUI.h"
#include "AAX/PluginParameters.h"
#include "AAX/RenderCallback.h"
#include "AAX/StemFormats.h"
#include "Core/CharString.h"
#include "Core/CharStringTokenizer.h"
#include "Core/ModulePath.h"
#include "Core/TextHelpers.h"
#include "DSP/Filter.h"
#include "Plugin/PluginDefinition.h"

#include <memory>

namespace ZephalExt::AAXPlugin {

using namespace AAXHost;
using Zephal::Core::CCharString;

namespace {

constexpr const char* kManufacturer = "Vellmar Audio";
constexpr const char* kEffectIdPrefix = "com.vellmaraudio.";
constexpr uint32_t kPackageVersion = 1;
constexpr int32_t kMakerCode = FourCharCode("vlmr");
constexpr int32_t kBypassPacketSize = 4;
// The render context's pointer is posted whole: its packet is as wide as a pointer.
constexpr int32_t kContextPacketSize = sizeof(void*);
constexpr int32_t kPortType = 1;
constexpr uint32_t kAllChannels = 0xFFFF;

// A missing product info or name gives an empty string, so the name helpers never receive null.
const char* ProductName()
{
    const auto* info = Zephal::Audio::Plugin::GetPluginProductInfo();
    const char* name = info ? info->GetName() : nullptr;
    return name ? name : "";
}

template <class Add>
void ForEachLine(const CCharString& lines, Add add)
{
    // Each newline-separated token is passed to add in order. The name variants rely on this, one
    // name per line.
    Zephal::Core::CCharStringTokenizer tokens(lines, '\n');
    for (tokens.First(); !tokens.IsEnd(); tokens.Next())
        add(tokens.GetToken().GetString());
}

CCharString EffectId()
{
    // The identifier is the fixed prefix followed by the file name of the module that
    // CModulePath::GetModuleOf(nullptr) reports.
    CCharString id(kEffectIdPrefix);
    id.Append(Zephal::Core::CModulePath::GetModuleOf(nullptr).GetFileName());
    return id;
}

void DescribeComponent(const Zephal::Audio::DSP::IProcessInfo& process, AAX_IComponentDescriptor& component, int index,
                       bool mono)
{
    component.AddDataInPort(ContextField::kBypassPacket, kBypassPacketSize, kPortType);
    component.AddDataInPort(ContextField::kRenderContextPacket, kContextPacketSize, kPortType);
    component.AddAudioIn(ContextField::kInputs);
    component.AddAudioOut(ContextField::kOutputs);
    component.AddAudioBufferLength(ContextField::kSampleCount);
    // The output MIDI node carries the product name with " Out" appended; the input node carries
    // the bare name.
    CCharString outName(ProductName());
    outName.Append(" Out");
    component.AddMIDINode(ContextField::kMIDIIn, 0, ProductName(), kAllChannels);
    component.AddMIDINode(ContextField::kMIDIOut, 1, outName, kAllChannels);
    // Without a property map, the component keeps its ports but gets no process procedure.
    AAX_IPropertyMap* properties = component.NewPropertyMap();
    if (!properties)
        return;
    // The mono variant stays at one channel in and one out; the main component takes its counts
    // from the process info.
    int inputs = 1;
    int outputs = 1;
    if (!mono)
        GetStemChannelCounts(process, inputs, outputs);
    properties->AddProperty(Property::kManufacturerId, kMakerCode);
    properties->AddProperty(Property::kProductId, Zephal::Audio::Plugin::GetPluginID());
    properties->AddProperty(Property::kNativeProcess, 1);
    properties->AddProperty(Property::kInputStemFormat, StemFormatForChannels(inputs));
    properties->AddProperty(Property::kOutputStemFormat, StemFormatForChannels(outputs));
    // Index 0 marks the main component and 1 the mono variant.
    properties->AddProperty(Property::kComponentIndex, index);
    component.AddProcessProcedure(reinterpret_cast<void*>(&AAXAlgorithmCallback), properties, 0, 0, 0);
}

int32_t DescribeEffect(const Zephal::Audio::DSP::IProcessInfo& process, AAX_IEffectDescriptor& effect)
{
    ForEachLine(GetPluginNameVariants(ProductName()), [&](const char* name) { effect.AddName(name); });
    effect.AddProcedure(reinterpret_cast<void*>(&CreateEffectParameters), kProcedureCreateParameters);
    effect.AddProcedure(reinterpret_cast<void*>(&CreateEffectGUI), kProcedureCreateGUI);
    AAX_IComponentDescriptor* main = effect.NewComponentDescriptor();
    if (!main)
        return Result::kNullObject;
    DescribeComponent(process, *main, 0, false);
    int32_t result = effect.AddComponent(main);
    int inputs = 0;
    int outputs = 0;
    GetStemChannelCounts(process, inputs, outputs);
    // A mono variant is added only when it is supported and the main layout is not already 1 in, 1
    // out. Example: a 2 in, 2 out effect gets a second component, while a 1 in, 1 out effect does
    // not.
    if (Zephal::Audio::Plugin::IsMonoVariantSupported() && !(inputs == 1 && outputs == 1)) {
        AAX_IComponentDescriptor* mono = effect.NewComponentDescriptor();
        if (!mono)
            return Result::kNullObject;
        DescribeComponent(process, *mono, 1, true);
        result = effect.AddComponent(mono);
    }
    // The result is that of the last AddComponent call.
    return result;
}

}  // namespace

CCharString GetHostPluginName(const char* name, int maxLength)
{
    CCharString text(name);
    text.Replace("Vellmar's", "VX");
    text.Replace("AAX", "");
    return Zephal::CoreUtilities::ShortenText(text, maxLength);
}

CCharString GetPluginNameVariants(const char* productName)
{
    CCharString first(productName);
    // The spaced forms come first, so "Delay (Stereo)" becomes "Delay S" without a leftover space.
    // The unspaced forms then catch names such as "Delay(Mono)", which becomes "Delay M".
    static constexpr const char* kLayoutWords[][2] = {{" (Stereo)", " S"}, {" (Mono)", " M"}, {" (Dual)", " Dual"},
                                                      {"(Stereo)", " S"},  {"(Mono)", " M"},  {"(Dual)", " Dual"}};
    for (const auto& [word, replacement] : kLayoutWords)
        first.Replace(word, replacement);
    // Only this first line has its layout words replaced. The 16 and 8 character lines start from
    // the unchanged product name.
    CCharString lines = Zephal::CoreUtilities::ShortenText(first, 31);
    lines.Append("\n");
    lines.AppendString(GetHostPluginName(productName, 16));
    lines.Append("\n");
    lines.AppendString(GetHostPluginName(productName, 8));
    return lines;
}

int32_t DescribePluginEffects(AAX_ICollection& collection)
{
    AAX_IEffectDescriptor* effect = collection.NewDescriptor();
    if (!effect)
        return Result::kNullObject;
    // The filter exists only for its process info and is destroyed before the effect reaches the
    // collection.
    std::unique_ptr<Zephal::Audio::DSP::IFilter> filter(Zephal::Audio::Plugin::CreatePluginFilter());
    if (!filter)
        return Result::kNullObject;
    const int32_t described = DescribeEffect(filter->GetProcessInfo(), *effect);
    filter.reset();
    // A failed description stops here, before anything is added to the collection.
    if (described != Result::kSuccess)
        return described;
    const int32_t result = collection.AddEffect(EffectId(), effect);
    // The manufacturer, package names and version are set whatever AddEffect answered; its result
    // is the one returned.
    collection.SetManufacturerName(kManufacturer);
    ForEachLine(GetPluginNameVariants(ProductName()), [&](const char* name) { collection.AddPackageName(name); });
    collection.SetPackageVersion(kPackageVersion);
    return result;
}

}  // namespace ZephalExt::AAXPlugin
