/*
 * Ties each one-argument float library function to a class, TFunction, with a fixed class
 * identifier string, and declares getters for shared objects of those classes. The primary
 * kUnaryClassId template yields null, and each supported function pointer gets an explicit
 * specialisation; TFunction's static_assert refuses to compile for any function lacking one.
 * TFunction implements IFunction by calling F directly. It also exposes F through
 * IUnaryLibraryFunctionObject, so code holding the object can call the raw function pointer. The
 * object carries no data beyond its type, which GetTypeName reports as ClassId, so its
 * serialisation writes and reads nothing.
 */
#pragma once

#include "Math/FunctionModel.h"
#include "Math/FunctionsLibrary.h"

namespace Zephal::Math {

using UnaryLibraryFunction = float (*)(float);

// The class identifier of the TFunction instance over each one-argument library function.
template <UnaryLibraryFunction F>
inline constexpr const char* kUnaryClassId = nullptr;

// Each string must differ from every other one here, because it is all that GetTypeName returns to
// tell one TFunction instance from another. Changing a string changes the type name of every
// object of that instance.
template <>
inline constexpr const char* kUnaryClassId<&FunctionsLibrary::Identity> = "{83A9F6B1-2360-44f2-9EA2-C0A75A47A554}";
template <>
inline constexpr const char* kUnaryClassId<&FunctionsLibrary::Negate> = "{69196412-EAD8-45aa-B0F6-BD128B2E5E8E}";
template <>
inline constexpr const char* kUnaryClassId<&FunctionsLibrary::Square> = "{F31A0DDB-1670-420a-AA0B-4AED41271DBC}";
template <>
inline constexpr const char* kUnaryClassId<&FunctionsLibrary::SquareRoot> = "{9BA5267D-D300-4315-8C25-BDF46423F139}";
template <>
inline constexpr const char* kUnaryClassId<&FunctionsLibrary::Exp> = "{40211AEA-B310-4254-BE94-B7E5B99CE707}";
template <>
inline constexpr const char* kUnaryClassId<&FunctionsLibrary::Log> = "{7367BBAB-A156-48b9-A512-4F1912C56839}";
template <>
inline constexpr const char* kUnaryClassId<&FunctionsLibrary::NormExp> = "{FB1F81BF-F8E7-40ba-8EBE-403988A2E994}";
template <>
inline constexpr const char* kUnaryClassId<&FunctionsLibrary::NormLog> = "{94E073D9-BACD-49be-B08C-A70980F5E84E}";
template <>
inline constexpr const char* kUnaryClassId<&FunctionsLibrary::NormExp1> = "{8D0E0F88-5C79-4f48-AD24-1C6BE1A8904B}";
template <>
inline constexpr const char* kUnaryClassId<&FunctionsLibrary::NormLog1> = "{10DF14BD-357A-4458-905B-369AD2FD8B21}";
template <>
inline constexpr const char* kUnaryClassId<&FunctionsLibrary::NormExp2> = "{47C095AC-4502-4b60-97D3-B3D3F3A7A87A}";
template <>
inline constexpr const char* kUnaryClassId<&FunctionsLibrary::NormLog2> = "{716AB1B3-FEA8-4dec-B3EA-99B1CCDF852D}";
template <>
inline constexpr const char* kUnaryClassId<&FunctionsLibrary::NormExp3> = "{F9CA1474-22AE-400b-AFC8-D9A077738A81}";
template <>
inline constexpr const char* kUnaryClassId<&FunctionsLibrary::NormLog3> = "{7F4CF089-3DF2-40e4-83F3-736603B40160}";
// TodB and FromdB have identifiers, so their TFunction classes compile and can be registered, even
// though no shared getter is declared for them below.
template <>
inline constexpr const char* kUnaryClassId<&FunctionsLibrary::TodB> = "{9C5BC273-DBD2-4900-B2C7-BAA8A4284487}";
template <>
inline constexpr const char* kUnaryClassId<&FunctionsLibrary::FromdB> = "{18C4A2D7-BD79-486a-B12E-B21F32FBBF0F}";
template <>
inline constexpr const char* kUnaryClassId<&FunctionsLibrary::Not> = "{F6D3F1CB-9FC7-414e-A0EF-A5D60928AC52}";
template <>
inline constexpr const char* kUnaryClassId<&FunctionsLibrary::Cos> = "{8D84EA0E-1D78-4169-96A2-A6C37A8ACD46}";
template <>
inline constexpr const char* kUnaryClassId<&FunctionsLibrary::Sin> = "{50F1B4E0-13CD-42b1-AD49-4D63F0CF2432}";
template <>
inline constexpr const char* kUnaryClassId<&FunctionsLibrary::Tan> = "{4E0F4888-B561-4e5a-9563-315B667D1E18}";
template <>
inline constexpr const char* kUnaryClassId<&FunctionsLibrary::Cosh> = "{83C7C189-D7BB-4b92-899F-892D82545E44}";
template <>
inline constexpr const char* kUnaryClassId<&FunctionsLibrary::Sinh> = "{07429AE8-D018-4df8-B2F3-C9534773818F}";
template <>
inline constexpr const char* kUnaryClassId<&FunctionsLibrary::Tanh> = "{37350F24-0D6A-43ac-BAF2-EC78838DA237}";
template <>
inline constexpr const char* kUnaryClassId<&FunctionsLibrary::Floor> = "{D40F8690-718C-4618-8C0F-0557C0DE4093}";
template <>
inline constexpr const char* kUnaryClassId<&FunctionsLibrary::Ceil> = "{BC7532AE-67AC-4498-9173-B49FBADBBCD8}";
template <>
inline constexpr const char* kUnaryClassId<&FunctionsLibrary::Round> = "{D5FB4F0A-614D-422e-877F-87FB9894ADCB}";
template <>
inline constexpr const char* kUnaryClassId<&FunctionsLibrary::Abs> = "{7D162F87-5903-4052-9DE6-1A40211A5812}";

// The library function an object applies, for callers that compute it without the object.
class IUnaryLibraryFunctionObject
{
public:
    // In TFunction this returns the template argument F, the same pointer Evaluate calls.
    virtual UnaryLibraryFunction GetLibraryFunction() const = 0;

protected:
    // Protected and non-virtual: a delete through a pointer to this interface does not compile, so
    // objects are destroyed through IFunction or their concrete type.
    ~IUnaryLibraryFunctionObject() = default;
};

// A stateless IFunction that applies one library function. All objects of one instance are
// interchangeable; they write and read nothing.
template <UnaryLibraryFunction F>
class TFunction : public virtual IFunction, public IUnaryLibraryFunctionObject
{
public:
    // Static, so the identifier is available without an object, through GetClassIdentifier.
    static constexpr const char* ClassId = kUnaryClassId<F>;
    static const char* GetClassIdentifier() { return ClassId; }
    // Fires for any F without a specialisation above, because the primary template leaves the
    // identifier null.
    static_assert(ClassId != nullptr, "every library function object has a class identifier");

    // With no state to write, success is returned without touching the stream.
    bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
    const char* GetTypeName() const override { return ClassId; }
    float Evaluate(float x) const override { return F(x); }
    // Returns a new heap object that the caller owns, unlike the shared objects from the getters.
    // Default construction is a full copy, since there is nothing to copy.
    IFunction* Clone() const override { return new TFunction; }
    UnaryLibraryFunction GetLibraryFunction() const override { return F; }
    // Accepts any stream without reading from it, matching Serialize, which writes nothing.
    bool DeSerialize(const Serialization::IReadDataStream&) override { return true; }
};

// Process-wide instances, built on first use and never deleted by a holder: a holder keeps
// them unowned, or takes a Clone when it must own its function. TodB and FromdB have none.
IFunction* GetIdentityFunction();
IFunction* GetNegateFunction();
IFunction* GetSquareFunction();
IFunction* GetSquareRootFunction();
IFunction* GetExpFunction();
IFunction* GetLogFunction();
IFunction* GetNormExpFunction();
IFunction* GetNormLogFunction();
IFunction* GetNormExp1Function();
IFunction* GetNormLog1Function();
IFunction* GetNormExp2Function();
IFunction* GetNormLog2Function();
IFunction* GetNormExp3Function();
IFunction* GetNormLog3Function();
IFunction* GetNotFunction();
IFunction* GetCosFunction();
IFunction* GetSinFunction();
IFunction* GetTanFunction();
IFunction* GetCoshFunction();
IFunction* GetSinhFunction();
IFunction* GetTanhFunction();
IFunction* GetFloorFunction();
IFunction* GetCeilFunction();
IFunction* GetRoundFunction();
IFunction* GetAbsFunction();

}  // namespace Zephal::Math
