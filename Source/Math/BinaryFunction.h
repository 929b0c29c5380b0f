#pragma once

#include "Math/FunctionModel.h"
#include "Math/FunctionsLibrary.h"

namespace Zephal::Math {

using BinaryLibraryFunction = float (*)(float, float);

// The class identifier of the TBinaryFunction instance over each two-argument library function.
template <BinaryLibraryFunction F>
inline constexpr const char* kBinaryClassId = nullptr;

template <>
inline constexpr const char* kBinaryClassId<&FunctionsLibrary::Average> = "{9038848C-7E52-4f6e-AE4A-ED90434DA85A}";
template <>
inline constexpr const char* kBinaryClassId<&FunctionsLibrary::Max> = "{B48E24EF-CB0D-4bc6-B55E-370474A89CE7}";
template <>
inline constexpr const char* kBinaryClassId<&FunctionsLibrary::Min> = "{95C6E20A-3D3C-4087-AE9E-33900A0BE55C}";
template <>
inline constexpr const char* kBinaryClassId<&FunctionsLibrary::Sum> = "{A5E6BA89-DBC5-4659-BCAB-6CAD11C0FDB3}";
template <>
inline constexpr const char* kBinaryClassId<&FunctionsLibrary::Difference> = "{B32E9916-D75D-4a9f-B240-C07B49A87E16}";
template <>
inline constexpr const char* kBinaryClassId<&FunctionsLibrary::Product> = "{6CD1764A-CCA1-4872-B522-E5D286388A08}";
template <>
inline constexpr const char* kBinaryClassId<&FunctionsLibrary::Power> = "{F9BD87B6-6B43-4678-BF35-84EB34DC47C2}";
template <>
inline constexpr const char* kBinaryClassId<&FunctionsLibrary::Division> = "{B5669294-5F80-4c67-B405-5D4B61363532}";
template <>
inline constexpr const char* kBinaryClassId<&FunctionsLibrary::Module> = "{5300A115-1DD0-4694-B21A-6D6E1232AF8A}";
template <>
inline constexpr const char* kBinaryClassId<&FunctionsLibrary::Distance> = "{9704DD1D-629D-45ea-AB62-D54657D47EC9}";
template <>
inline constexpr const char* kBinaryClassId<&FunctionsLibrary::Equality> = "{63B8D979-D152-438a-87B6-B48231AA2B6E}";
template <>
inline constexpr const char* kBinaryClassId<&FunctionsLibrary::NotEqual> = "{BA4B3571-18B4-41af-90BE-C43889CFB186}";
template <>
inline constexpr const char* kBinaryClassId<&FunctionsLibrary::LowerThan> = "{A8DC6D2E-36B4-4c13-859A-A79594E40ABA}";
template <>
inline constexpr const char* kBinaryClassId<&FunctionsLibrary::LowerThanEqual> =
    "{AEE0F237-8EEC-43fc-B440-EFA3DC05AA2E}";
template <>
inline constexpr const char* kBinaryClassId<&FunctionsLibrary::GreaterThan> = "{7C4EE5B2-03D0-4d5c-A040-35E565535C0A}";
template <>
inline constexpr const char* kBinaryClassId<&FunctionsLibrary::GreaterThanEqual> =
    "{1840E00F-B2A7-46e7-B48B-79ECC2E61AEA}";
template <>
inline constexpr const char* kBinaryClassId<&FunctionsLibrary::And> = "{CB069C1A-0CF5-46e2-B43F-E0DDDCDC739F}";
template <>
inline constexpr const char* kBinaryClassId<&FunctionsLibrary::Or> = "{31547569-62DE-4f2d-817B-E272ACD7E188}";
template <>
inline constexpr const char* kBinaryClassId<&FunctionsLibrary::X> = "{665E9CCB-3130-40d1-A010-CF45501EF826}";
template <>
inline constexpr const char* kBinaryClassId<&FunctionsLibrary::Y> = "{5B8476AC-CC3B-4cd5-9F3B-3AB71CE7E2D0}";

// The library function an object applies, for callers that compute it without the object.
class IBinaryLibraryFunctionObject
{
public:
    virtual BinaryLibraryFunction GetLibraryFunction() const = 0;
    // values[i] = f(values[i], second[i]) for i < count: one call for many points, the function
    // inlined where the library defines it inline.
    virtual void EvaluateEach(float* values, const float* second, int count) const = 0;

protected:
    ~IBinaryLibraryFunctionObject() = default;
};

// A stateless IBinaryFunction that applies one library function to (x, y), x first. All objects
// of one instance are interchangeable; they write and read nothing.
template <BinaryLibraryFunction F>
class TBinaryFunction : public IBinaryFunction, public IBinaryLibraryFunctionObject
{
public:
    static constexpr const char* ClassId = kBinaryClassId<F>;
    static const char* GetClassIdentifier() { return ClassId; }
    static_assert(ClassId != nullptr, "every library binary function object has a class identifier");

    bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
    const char* GetTypeName() const override { return ClassId; }
    float Evaluate(float x, float y) const override { return F(x, y); }
    IBinaryFunction* Clone() const override { return new TBinaryFunction; }
    BinaryLibraryFunction GetLibraryFunction() const override { return F; }
    void EvaluateEach(float* values, const float* second, int count) const override
    {
        for (int i = 0; i < count; ++i)
            values[i] = F(values[i], second[i]);
    }
    bool DeSerialize(const Serialization::IReadDataStream&) override { return true; }
};

// Process-wide instances, built on first use and never deleted by a holder: a holder keeps
// them unowned, or takes a Clone when it must own its function. Module and Distance have none.
IBinaryFunction* GetAverageFunction();
IBinaryFunction* GetMaxFunction();
IBinaryFunction* GetMinFunction();
IBinaryFunction* GetSumFunction();
IBinaryFunction* GetDifferenceFunction();
IBinaryFunction* GetProductFunction();
IBinaryFunction* GetPowerFunction();
IBinaryFunction* GetDivisionFunction();
IBinaryFunction* GetEqualityFunction();
IBinaryFunction* GetNotEqualFunction();
IBinaryFunction* GetLowerThanFunction();
IBinaryFunction* GetLowerThanEqualFunction();
IBinaryFunction* GetGreaterThanFunction();
IBinaryFunction* GetGreaterThanEqualFunction();
IBinaryFunction* GetAndFunction();
IBinaryFunction* GetOrFunction();
IBinaryFunction* GetXFunction();
IBinaryFunction* GetYFunction();

}  // namespace Zephal::Math
