/*
 * Answers the host's effect-parameter calls on top of the parameter manager m_Parameters, with
 * parameters addressed by string identifier. Each method that can throw is a function-try-block
 * that turns any exception into GuardFailure. OnHostInit creates the controller, the automation
 * delegate and the dispatcher link before the parameters are defined, and OnHostUninit takes them
 * down in reverse. State persists as one controls chunk: CollectControlValues fills m_ChunkParser
 * from every parameter not excluded, and RestoreControlValues and ControlValuesEqual read that
 * parser back. GetStateChunkSize must precede SaveStateChunk, because the save checks the size
 * reported then.
 */
#include "AAX/Ext/ExtEffectParameters.h"

#include "AAX/Library/Guarded.h"

#include <algorithm>
#include <cstring>
#include <sstream>

namespace ZephalExt::AAXPlugin {

using namespace AAXHost;

AAXExtEffectParameters::~AAXExtEffectParameters()
{
    // Removes the parameters even when the host never called OnHostUninit.
    m_Parameters.RemoveAllParameters();
}

int32_t AAXExtEffectParameters::OnHostInit(IACFUnknown* controller) noexcept
try {
    m_Controller = std::make_unique<AAX_VController>(controller);
    // The delegate exists before the manager receives it, and both exist before DefineParameters
    // runs, so parameters defined there find them in place.
    m_AutomationDelegate = std::make_unique<AAXExtAutomationDelegate>(controller);
    m_Parameters.SetAutomationDelegate(m_AutomationDelegate.get());
    m_Dispatcher.Initialize(m_Controller.get(), this);
    DefineParameters();
    AAX_CString bypassId;
    GetMasterBypassId(&bypassId);
    // Runs after DefineParameters, so the master bypass is never saved, restored or compared
    // through the controls chunk.
    ExcludeFromControlsChunk(bypassId.Get());
    return Result::kSuccess;
} catch (...) {
    return GuardFailure();
}

int32_t AAXExtEffectParameters::OnHostUninit() noexcept
try {
    // Parameters go while the delegate is still alive; only then are the delegate detached, the
    // dispatcher left without a controller, and both objects destroyed.
    m_Parameters.RemoveAllParameters();
    m_Parameters.SetAutomationDelegate(nullptr);
    m_Dispatcher.Initialize(nullptr, this);
    m_Controller.reset();
    m_AutomationDelegate.reset();
    return Result::kSuccess;
} catch (...) {
    return GuardFailure();
}

int32_t AAXExtEffectParameters::GetParameterCount(int32_t* count) const noexcept
{
    if (!count)
        return Result::kNullObject;
    *count = m_Parameters.GetParameterCount();
    return Result::kSuccess;
}

int32_t AAXExtEffectParameters::GetMasterBypassId(AAX_IString* id) const noexcept
try {
    if (!id)
        return Result::kNullObject;
    id->Assign(kMasterBypassId);
    return Result::kSuccess;
} catch (...) {
    return GuardFailure();
}

// Declares the named local and returns kNoSuchParameter from the enclosing method when the id is
// unknown. Output arguments are then left untouched.
#define ZEPHAL_FIND_OR_FAIL(parameter, id)                                                                             \
    AAX_IParameter* parameter = m_Parameters.FindParameterById(id);                                                    \
    if (!parameter)                                                                                                    \
    return Result::kNoSuchParameter

int32_t AAXExtEffectParameters::IsParameterAutomatable(const char* id, bool* automatable) const noexcept
{
    // Written before the lookup, so an unknown id still leaves a defined answer.
    if (automatable)
        *automatable = false;
    ZEPHAL_FIND_OR_FAIL(parameter, id);
    if (automatable)
        *automatable = parameter->Automatable();
    return Result::kSuccess;
}

int32_t AAXExtEffectParameters::GetParameterStepCount(const char* id, int32_t* steps) const noexcept
{
    ZEPHAL_FIND_OR_FAIL(parameter, id);
    if (steps)
        *steps = static_cast<int32_t>(parameter->GetNumberOfSteps());
    return Result::kSuccess;
}

int32_t AAXExtEffectParameters::GetParameterName(const char* id, AAX_IString* name) const noexcept
try {
    // Unlike most getters, an unknown id gives an empty name with success.
    AAX_IParameter* parameter = m_Parameters.FindParameterById(id);
    if (name)
        name->Assign(parameter ? parameter->Name().Get() : "");
    return Result::kSuccess;
} catch (...) {
    return GuardFailure();
}

int32_t AAXExtEffectParameters::GetParameterNameOfLength(const char* id, AAX_IString* name,
                                                         int32_t maxLength) const noexcept
try {
    AAX_IParameter* parameter = m_Parameters.FindParameterById(id);
    if (!name)
        return Result::kSuccess;
    if (!parameter) {
        name->Assign("");
        return Result::kSuccess;
    }
    // The shortened text may hold several newline-separated variants and is cut to 255 characters.
    // The loop keeps the longest variant that fits. Example: with "Frequency\nFreq\nFq" and a
    // maxLength of 5, the name is "Freq". If no variant fits, the whole text is assigned.
    const std::string shortened = std::string(parameter->ShortenedName(maxLength).Get()).substr(0, 255);
    if (shortened.empty())
        return Result::kSuccess;
    std::istringstream variants(shortened);
    std::string variant;
    int32_t best = 0;
    bool assigned = false;
    while (std::getline(variants, variant, '\n')) {
        const auto length = static_cast<int32_t>(variant.size());
        if (length > best && length <= maxLength) {
            name->Assign(variant.c_str());
            best = length;
            assigned = true;
        }
    }
    if (!assigned)
        name->Assign(shortened.c_str());
    return Result::kSuccess;
} catch (...) {
    return GuardFailure();
}

int32_t AAXExtEffectParameters::GetParameterDefaultNormalized(const char* id, double* value) const noexcept
{
    ZEPHAL_FIND_OR_FAIL(parameter, id);
    if (value)
        *value = parameter->GetNormalizedDefaultValue();
    return Result::kSuccess;
}

int32_t AAXExtEffectParameters::SetParameterDefaultNormalized(const char* id, double value) noexcept
try {
    ZEPHAL_FIND_OR_FAIL(parameter, id);
    parameter->SetNormalizedDefaultValue(value);
    return Result::kSuccess;
} catch (...) {
    return GuardFailure();
}

int32_t AAXExtEffectParameters::GetParameterType(const char* id, int32_t* type) const noexcept
{
    ZEPHAL_FIND_OR_FAIL(parameter, id);
    if (type)
        *type = parameter->GetType();
    return Result::kSuccess;
}

int32_t AAXExtEffectParameters::GetParameterOrientation(const char* id, int32_t* orientation) const noexcept
{
    ZEPHAL_FIND_OR_FAIL(parameter, id);
    if (orientation)
        *orientation = parameter->GetOrientation();
    return Result::kSuccess;
}

int32_t AAXExtEffectParameters::GetParameterObject(const char* id, AAX_IParameter** parameter) noexcept
{
    AAX_IParameter* found = m_Parameters.FindParameterById(id);
    // Writes null for an unknown id.
    if (parameter)
        *parameter = found;
    return found ? Result::kSuccess : Result::kNoSuchParameter;
}

int32_t AAXExtEffectParameters::GetParameterIndex(const char* id, int32_t* index) const noexcept
{
    const int32_t found = m_Parameters.FindParameterIndex(id);
    // The index is written even when it is negative.
    if (index)
        *index = found;
    return found >= 0 ? Result::kSuccess : Result::kNoSuchParameter;
}

int32_t AAXExtEffectParameters::GetParameterIdAt(int32_t index, AAX_IString* id) const noexcept
try {
    AAX_IParameter* parameter = m_Parameters.GetParameterAt(index);
    if (id)
        id->Assign(parameter ? parameter->Identifier() : "");
    return parameter ? Result::kSuccess : Result::kNoSuchParameter;
} catch (...) {
    return GuardFailure();
}

int32_t AAXExtEffectParameters::Ignored19(TPass, TPass, int32_t* out) const noexcept
{
    // Zero is written out before the unimplemented result is returned.
    if (out)
        *out = 0;
    return Result::kUnimplemented;
}

int32_t AAXExtEffectParameters::GetParameterValueFromText(const char* id, double* value,
                                                          const AAX_IString* text) const noexcept
try {
    ZEPHAL_FIND_OR_FAIL(parameter, id);
    // A null text is converted as an empty string.
    const AAX_CString copy(text ? text->Get() : "");
    double normalized = 0.0;
    if (!parameter->GetNormalizedValueFromString(copy, &normalized))
        return Result::kConversionFailed;
    if (value)
        *value = normalized;
    return Result::kSuccess;
} catch (...) {
    return GuardFailure();
}

int32_t AAXExtEffectParameters::GetParameterTextFromValue(const char* id, double value, AAX_IString* text,
                                                          int32_t maxLength) const noexcept
try {
    ZEPHAL_FIND_OR_FAIL(parameter, id);
    AAX_CString converted;
    // When the conversion fails, the text is left unassigned.
    if (!parameter->GetStringFromNormalizedValue(value, maxLength, converted))
        return Result::kConversionFailed;
    if (text)
        text->Assign(converted);
    return Result::kSuccess;
} catch (...) {
    return GuardFailure();
}

int32_t AAXExtEffectParameters::GetParameterValueText(const char* id, AAX_IString* text,
                                                      int32_t maxLength) const noexcept
try {
    ZEPHAL_FIND_OR_FAIL(parameter, id);
    AAX_CString converted;
    parameter->GetValueString(maxLength, &converted);
    if (text)
        text->Assign(converted);
    return Result::kSuccess;
} catch (...) {
    return GuardFailure();
}

int32_t AAXExtEffectParameters::GetParameterNormalized(const char* id, double* value) const noexcept
{
    ZEPHAL_FIND_OR_FAIL(parameter, id);
    if (value)
        *value = parameter->GetNormalizedValue();
    return Result::kSuccess;
}

int32_t AAXExtEffectParameters::SetParameterNormalized(const char* id, double value) noexcept
try {
    ZEPHAL_FIND_OR_FAIL(parameter, id);
    parameter->SetNormalizedValue(value);
    return Result::kSuccess;
} catch (...) {
    return GuardFailure();
}

int32_t AAXExtEffectParameters::SteppedValue(const char* id, double step, double& value) const
{
    // The lookup result is carried back, and the clamped value is used only on success. Example:
    // 0.9 with a step of 0.25 gives 1.0.
    const int32_t result = GetParameterNormalized(id, &value);
    value = std::clamp(value + step, 0.0, 1.0);
    return result;
}

int32_t AAXExtEffectParameters::SetParameterNormalizedRelative(const char* id, double step) noexcept
try {
    double value = 0.0;
    if (const int32_t result = SteppedValue(id, step, value); result != Result::kSuccess)
        return result;
    // This goes through SetParameterNormalized, so unlike the Update path it marks no packets
    // dirty and does not raise the change count.
    return SetParameterNormalized(id, value);
} catch (...) {
    return GuardFailure();
}

int32_t AAXExtEffectParameters::TouchParameter(const char* id) noexcept
try {
    ZEPHAL_FIND_OR_FAIL(parameter, id);
    parameter->Touch();
    return Result::kSuccess;
} catch (...) {
    return GuardFailure();
}

int32_t AAXExtEffectParameters::ReleaseParameter(const char* id) noexcept
try {
    ZEPHAL_FIND_OR_FAIL(parameter, id);
    parameter->Release();
    return Result::kSuccess;
} catch (...) {
    return GuardFailure();
}

int32_t AAXExtEffectParameters::UpdateParameterNormalized(const char* id, double value, int32_t) noexcept
try {
    ZEPHAL_FIND_OR_FAIL(parameter, id);
    parameter->UpdateNormalizedValue(value);
    // The id's packets are marked dirty for the dispatcher and go out only on PostDirtyPackets.
    // The third argument is ignored, and the result is the dispatcher's answer.
    const int32_t result = m_Dispatcher.SetPacketsDirty(id, true);
    // Every update counts as a change, even when the value stays the same.
    ++m_ChangeCount;
    return result;
} catch (...) {
    return GuardFailure();
}

#undef ZEPHAL_FIND_OR_FAIL

int32_t AAXExtEffectParameters::UpdateParameterNormalizedRelative(const char* id, double step) noexcept
try {
    double value = 0.0;
    if (const int32_t result = SteppedValue(id, step, value); result != Result::kSuccess)
        return result;
    return UpdateParameterNormalized(id, value, 0);
} catch (...) {
    return GuardFailure();
}

int32_t AAXExtEffectParameters::PostDirtyPackets() noexcept
try {
    return m_Dispatcher.PostDirtyPackets();
} catch (...) {
    return GuardFailure();
}

int32_t AAXExtEffectParameters::ClearFieldData(int32_t, void* buffer, int32_t size) const noexcept
{
    if (buffer && size > 0)
        std::memset(buffer, 0, static_cast<size_t>(size));
    return Result::kSuccess;
}

int32_t AAXExtEffectParameters::GetChunkCount(int32_t* count) const noexcept
{
    // Only the controls chunk exists, at index 0.
    if (count)
        *count = 1;
    return Result::kSuccess;
}

int32_t AAXExtEffectParameters::GetChunkIdAt(int32_t index, int32_t* id) const noexcept
{
    if (id)
        *id = index == 0 ? kControlsChunkId : 0;
    return index == 0 ? Result::kSuccess : Result::kChunkIndexOutOfRange;
}

int32_t AAXExtEffectParameters::GetStateChunkSize(int32_t id, int32_t* size) noexcept
try {
    if (id != kControlsChunkId) {
        if (size)
            *size = 0;
        return Result::kChunkIdNotHandled;
    }
    // Values are collected now, and the size is remembered so that SaveStateChunk can check it.
    CollectControlValues();
    m_ReportedChunkSize = m_ChunkParser.GetChunkDataSize();
    if (size)
        *size = m_ReportedChunkSize;
    return Result::kSuccess;
} catch (...) {
    return GuardFailure();
}

int32_t AAXExtEffectParameters::SaveStateChunk(int32_t id, CHostChunkHeader* chunk) noexcept
try {
    if (id != kControlsChunkId)
        return Result::kChunkIdNotHandled;
    if (!chunk)
        return Result::kNullObject;
    CollectControlValues();
    // A collected chunk is at least the 4 marker bytes, so 0 means the size was never asked for. A
    // different size means the entries changed since then. Example: reported 20, now 36, so
    // nothing is written and kChunkSizeChanged is returned.
    if (m_ReportedChunkSize == 0 || m_ChunkParser.GetChunkDataSize() != m_ReportedChunkSize)
        return Result::kChunkSizeChanged;
    chunk->m_Version = m_ChunkParser.GetVersion();
    // The name field is zeroed first, so every byte after the copied name is zero.
    std::memset(chunk->m_Name, 0, sizeof chunk->m_Name);
    std::memcpy(chunk->m_Name, kControlsChunkName, std::strlen(kControlsChunkName));
    return m_ChunkParser.WriteChunk(chunk);
} catch (...) {
    return GuardFailure();
}

int32_t AAXExtEffectParameters::RestoreStateChunk(int32_t id, const CHostChunkHeader* chunk) noexcept
try {
    if (id != kControlsChunkId)
        return Result::kChunkIdNotHandled;
    if (!chunk)
        return Result::kNullObject;
    m_ChunkParser.ReadChunk(chunk);
    // Parameters with no matching entry in the chunk keep their current values.
    RestoreControlValues();
    return Result::kSuccess;
} catch (...) {
    return GuardFailure();
}

int32_t AAXExtEffectParameters::IsStateChunkEqual(const CHostChunkHeader* chunk, bool* equal) noexcept
try {
    // Null arguments give success without an answer, and a chunk with another id counts as equal.
    if (!chunk || !equal)
        return Result::kSuccess;
    if (chunk->m_ChunkId != kControlsChunkId) {
        *equal = true;
        return Result::kSuccess;
    }
    *equal = false;
    m_ChunkParser.ReadChunk(chunk);
    *equal = ControlValuesEqual();
    return Result::kSuccess;
} catch (...) {
    return GuardFailure();
}

int32_t AAXExtEffectParameters::GetChangeCount(int32_t* count) const noexcept
{
    if (count)
        *count = m_ChangeCount;
    return Result::kSuccess;
}

int32_t AAXExtEffectParameters::GetHostCustomData(int32_t, int32_t, void*, int32_t* written) const noexcept
{
    // Nothing is written. A caller that checks the written count, as the GUI's controller lookup
    // does, gets no data.
    if (written)
        *written = 0;
    return Result::kSuccess;
}

int32_t AAXExtEffectParameters::DrainControllerQueue() noexcept
try {
    if (!m_Controller)
        return Result::kSuccess;
    for (;;) {
        int32_t port = 0;
        // The item buffer is zeroed on each pass so that no earlier item's bytes carry over.
        unsigned char item[kMaxQueuedItemSize] = {};
        // The loop ends on the first result other than success, and that result is returned.
        if (const int32_t result = m_Controller->GetNextQueuedItem(&port, item); result != Result::kSuccess)
            return result;
        OnControllerQueueItem(port, item);
    }
} catch (...) {
    return GuardFailure();
}

int32_t AAXExtEffectParameters::OnControllerQueueItem(int32_t, const void*)
{
    // The default handler ignores every item.
    return Result::kSuccess;
}

void AAXExtEffectParameters::ExcludeFromControlsChunk(const char* id)
{
    if (id)
        m_Excluded.insert(id);
}

bool AAXExtEffectParameters::IsExcluded(const char* id) const
{
    // A null id is looked up as an empty string.
    return m_Excluded.count(id ? id : "") > 0;
}

void AAXExtEffectParameters::CollectControlValues()
{
    m_ChunkParser.Clear();
    for (int32_t i = 0; i < m_Parameters.GetParameterCount(); ++i) {
        const AAX_IParameter* parameter = m_Parameters.GetParameterAt(i);
        if (IsExcluded(parameter->Identifier()))
            continue;
        float single = 0.0f;
        int32_t integer = 0;
        bool flag = false;
        double wide = 0.0;
        // The types are tried in a fixed order: float, int32, bool, then double. Floats are stored
        // as doubles, and bools as longs of 0 or 1. Restore and compare must try the same order,
        // or a value would be looked up under the wrong type.
        if (parameter->GetValueAsFloat(&single))
            m_ChunkParser.AddDouble(parameter->Identifier(), single);
        else if (parameter->GetValueAsInt32(&integer))
            m_ChunkParser.AddLong(parameter->Identifier(), integer);
        else if (parameter->GetValueAsBool(&flag))
            m_ChunkParser.AddLong(parameter->Identifier(), flag ? 1 : 0);
        else if (parameter->GetValueAsDouble(&wide))
            m_ChunkParser.AddDouble(parameter->Identifier(), wide);
    }
}

void AAXExtEffectParameters::RestoreControlValues()
{
    for (int32_t i = 0; i < m_Parameters.GetParameterCount(); ++i) {
        AAX_IParameter* parameter = m_Parameters.GetParameterAt(i);
        const char* id = parameter->Identifier();
        if (IsExcluded(id))
            continue;
        float single = 0.0f;
        int32_t integer = 0;
        bool flag = false;
        double wide = 0.0;
        int32_t stored = 0;
        if (parameter->GetValueAsFloat(&single)) {
            // The entry is found only under the type it was saved with. A float parameter reads a
            // double back and narrows it.
            if (m_ChunkParser.FindDouble(id, &wide))
                parameter->SetValueWithFloat(static_cast<float>(wide));
        } else if (parameter->GetValueAsInt32(&integer)) {
            if (m_ChunkParser.FindLong(id, &stored))
                parameter->SetValueWithInt32(stored);
        } else if (parameter->GetValueAsBool(&flag)) {
            if (m_ChunkParser.FindLong(id, &stored))
                parameter->SetValueWithBool(stored != 0);
        } else if (parameter->GetValueAsDouble(&wide)) {
            if (m_ChunkParser.FindDouble(id, &wide))
                parameter->SetValueWithDouble(wide);
        }
    }
}

bool AAXExtEffectParameters::ControlValuesEqual()
{
    for (int32_t i = 0; i < m_Parameters.GetParameterCount(); ++i) {
        const AAX_IParameter* parameter = m_Parameters.GetParameterAt(i);
        const char* id = parameter->Identifier();
        if (IsExcluded(id))
            continue;
        float single = 0.0f;
        int32_t integer = 0;
        bool flag = false;
        double wide = 0.0;
        double storedWide = 0.0;
        int32_t storedLong = 0;
        bool same = true;
        // A parameter missing from the chunk makes the states unequal, while one that answers none
        // of the four types counts as the same. Chunk entries with no matching parameter are never
        // checked.
        if (parameter->GetValueAsFloat(&single))
            same = m_ChunkParser.FindDouble(id, &storedWide) && static_cast<float>(storedWide) == single;
        else if (parameter->GetValueAsInt32(&integer))
            same = m_ChunkParser.FindLong(id, &storedLong) && storedLong == integer;
        else if (parameter->GetValueAsBool(&flag))
            same = m_ChunkParser.FindLong(id, &storedLong) && (storedLong != 0) == flag;
        else if (parameter->GetValueAsDouble(&wide))
            same =
                m_ChunkParser.FindDouble(id, &storedWide) && static_cast<float>(storedWide) == static_cast<float>(wide);
        if (!same)
            return false;
    }
    return true;
}

}  // namespace ZephalExt::AAXPlugin
