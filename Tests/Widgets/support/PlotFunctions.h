/*
 * Wraps callables as the math library's one- and two-variable function interfaces, so a test can
 * give a curve or surface by a lambda. It also builds parameter descriptions for real and integer
 * axes. MakeUnitCurve combines the two: it sets both axes of a curve's description to [0, 1] and
 * passes the curve a lambda curve built on the spot. The wrappers report failure when asked to
 * save or load.
 */
#pragma once

// Curves and surfaces given by a lambda, with descriptions of their axes, for the tests of the
// displays that plot them.
#include "DataModel/CaptureCurve.h"
#include "DataModel/CaptureSurface.h"
#include "DataModel/ParamInfo.h"
#include "Math/FunctionModel.h"

#include <functional>

namespace Zephal::WidgetsTest {

class CLambdaCurve : public Math::IFunction
{
public:
    explicit CLambdaCurve(std::function<float(float)> f) : m_F(std::move(f)) {}
    float Evaluate(float x) const override { return m_F(x); }
    // The clone holds a copy of the callable and is allocated with new, so the caller must delete
    // it.
    Math::IFunction* Clone() const override { return new CLambdaCurve(m_F); }
    // Writing and reading always report failure, since a lambda has nothing to serialize.
    bool Serialize(Serialization::IWriteDataStream&) const override { return false; }
    bool DeSerialize(const Serialization::IReadDataStream&) override { return false; }
    const char* GetTypeName() const override { return "test lambda curve"; }

private:
    std::function<float(float)> m_F;
};

class CLambdaSurface : public Math::IBinaryFunction
{
public:
    explicit CLambdaSurface(std::function<float(float, float)> f) : m_F(std::move(f)) {}
    float Evaluate(float x, float y) const override { return m_F(x, y); }
    Math::IBinaryFunction* Clone() const override { return new CLambdaSurface(m_F); }
    bool Serialize(Serialization::IWriteDataStream&) const override { return false; }
    bool DeSerialize(const Serialization::IReadDataStream&) override { return false; }
    const char* GetTypeName() const override { return "test lambda surface"; }

private:
    std::function<float(float, float)> m_F;
};

// A real axis over [min, max].
inline DataModel::Objects::CParamInfo RealAxis(float min, float max, const char* name = "axis")
{
    // The default value is min, so the axis starts at its lower end.
    return DataModel::Objects::CParamInfo(DataModel::Objects::kParamReal, min, max, min, name, "", nullptr, nullptr, 0);
}

// An integer axis over [0, count - 1]: count positions.
inline DataModel::Objects::CParamInfo StepAxis(int count, const char* name = "steps")
{
    // For example, a count of 5 gives the range 0 to 4, which is five integer positions, with a
    // default of 0.
    return DataModel::Objects::CParamInfo(DataModel::Objects::kParamInteger, 0.0f, float(count - 1), 0.0f, name, "",
                                          nullptr, nullptr, 0);
}

// A curve over [0, 1] x [0, 1] given by f.
inline void MakeUnitCurve(DataModel::Objects::CCaptureCurve& curve, std::function<float(float)> f)
{
    curve.GetCurveInfo().SetXInfo(RealAxis(0.0f, 1.0f, "x"));
    curve.GetCurveInfo().SetYInfo(RealAxis(0.0f, 1.0f, "y"));
    // f is moved into the temporary lambda curve, so the caller's argument is not used after this
    // call.
    curve.Set(CLambdaCurve(std::move(f)));
}

}  // namespace Zephal::WidgetsTest
