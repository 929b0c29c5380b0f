/*
 * Implements the swept-curves surface: a column of owned curve clones, one per ring slot, beside a
 * CSweptRing that records their sample times. AddSample asks the ring whether the time is
 * accepted, then stores the clone in the slot the ring advances to; Evaluate asks the ring for a
 * bracket and blends the two slot curves linearly, falling back to the default curve. Reading
 * checks the ring against the curve column's length before keeping anything.
 */
#include "Math/SweptCurvesFunction.h"

#include "Core/TypeSerializer.h"
#include "Math/Constant.h"

namespace Zephal::Math {

namespace {

using Curve = std::unique_ptr<IFunction>;

bool WriteCurve(Serialization::IWriteDataStream& stream, const char* name, const Curve& curve)
{
    return stream.WriteObject(name, Serialization::CTypeSerializer(curve.get()));
}

// An entry that says "isNull" reads as an empty slot.
bool ReadCurve(const Serialization::IReadDataStream& stream, const char* name, Curve& curve)
{
    Serialization::TRuntimeDeSerializer<IFunction> reader;
    if (!stream.ReadObject(name, reader))
        return false;
    curve.reset(reader.GetObject());
    return true;
}

Curve CloneOf(const Curve& curve)
{
    // An empty slot stays empty in the copy instead of receiving the default.
    return Curve(curve ? curve->Clone() : nullptr);
}

}  // namespace

CSweptCurvesFunction::CSweptCurvesFunction() : m_Default(new CConstantFunction(0))
{
}

CSweptCurvesFunction::CSweptCurvesFunction(const CSweptCurvesFunction& other)
    : m_Default(CloneOf(other.m_Default)), m_Ring(other.m_Ring)
{
    m_Curves.reserve(other.m_Curves.size());
    for (const Curve& curve : other.m_Curves)
        m_Curves.push_back(CloneOf(curve));
}

CSweptCurvesFunction::~CSweptCurvesFunction() = default;

void CSweptCurvesFunction::SetCapacity(int capacity)
{
    const int size = CSweptRing::RingSizeFor(capacity);
    // Clearing first deletes every held curve, so the resize leaves all slots empty rather than
    // keeping old curves.
    m_Curves.clear();
    m_Curves.resize(static_cast<std::size_t>(size));
    m_Ring.Reset(size);
}

bool CSweptCurvesFunction::AddSample(float time, const IFunction& curve)
{
    if (!m_Ring.Accepts(time))
        return false;
    Curve clone(curve.Clone());
    // Assigning over the slot deletes the curve stored there one full ring earlier.
    m_Curves[static_cast<std::size_t>(m_Ring.Advance(time))] = std::move(clone);
    return true;
}

void CSweptCurvesFunction::SetDefaultFunction(const IFunction& function)
{
    m_Default.reset(function.Clone());
}

float CSweptCurvesFunction::EvaluateSlot(int slot, float x) const
{
    const Curve& curve = m_Curves[static_cast<std::size_t>(slot)];
    return curve ? curve->Evaluate(x) : m_Default->Evaluate(x);
}

float CSweptCurvesFunction::Evaluate(float t, float x) const
{
    const CSweptRing::CBracket bracket = m_Ring.Find(t);
    switch (bracket.kind) {
    case CSweptRing::CBracket::Newest:
        return EvaluateSlot(m_Ring.GetCurrentIndex(), x);
    case CSweptRing::CBracket::Between: {
        const float b = EvaluateSlot(bracket.b, x);
        const float a = EvaluateSlot(bracket.a, x);
        // Example: a slot value of 1, b slot value of 3 and f = 0.25 give (3 - 1) * 0.25 + 1 =
        // 1.5.
        return (b - a) * bracket.f + a;
    }
    case CSweptRing::CBracket::Default:
        break;
    }
    return m_Default->Evaluate(x);
}

bool CSweptCurvesFunction::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool result = stream.WriteInt("version", 1);
    result = stream.WriteObject("values", TColumnSerializer(m_Curves, "value", WriteCurve)) && result;
    result = m_Ring.Serialize(stream) && result;
    result = stream.WriteObject("defaultValue", Serialization::CTypeSerializer(m_Default.get())) && result;
    return result;
}

bool CSweptCurvesFunction::DeSerialize(const Serialization::IReadDataStream& stream)
{
    m_Curves.clear();
    m_Default.reset();
    // The version is read but, unlike the value history, does not count towards the result.
    int version = 0;
    stream.ReadInt("version", version);
    TColumnDeSerializer reader(m_Curves, "value", ReadCurve);
    bool result = stream.ReadObject("values", reader);
    result = m_Ring.DeSerialize(stream) && result;
    Curve defaultCurve;
    // A stored null default reads as an empty curve, which still makes the result false.
    result = ReadCurve(stream, "defaultValue", defaultCurve) && defaultCurve && result;
    m_Default = defaultCurve ? std::move(defaultCurve) : Curve(new CConstantFunction(0));
    // An inconsistent ring could index past the curve column, so the whole history is dropped and
    // the read fails.
    if (m_Ring.IsConsistent(m_Curves.size()))
        return result;
    m_Curves.clear();
    m_Ring.Discard();
    m_Default.reset(new CConstantFunction(0));
    return false;
}

}  // namespace Zephal::Math
