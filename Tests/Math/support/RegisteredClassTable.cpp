/*
 * Lists every registered math class by its class ID string and the interface it is created as. For
 * each pair the table stores the check templates from the header, instantiated for that pair. The
 * table is built once on first use and then shared by reference.
 */
#include "RegisteredClassTable.h"

namespace MathTests {

namespace {

template <class C, class I>
RegisteredClass Row(const char* classId)
{
    // The || short-circuits: the interface-keyed factory is registered only when registering the
    // class-keyed one returns false.
    return {
        classId, TranscribedInterfaceId<I>(), &CheckCreation<C, I>,
        [] { return Zephal::Runtime::RegisterClassFactory<C, C>() || Zephal::Runtime::RegisterClassFactory<C, I>(); },
        &RoundTripDefault<I>};
}

}  // namespace

const std::vector<RegisteredClass>& RegisteredClasses()
{
    using namespace Zephal::Math;
    // The function-local static is initialized once, even under concurrent first calls. The rows
    // hold pointers to string literals, which stay valid for the whole program. The IDs are typed
    // by hand and do not come from the classes themselves. CheckCreation compares each one with
    // GetTypeName, so a wrong ID fails there. To add a class, add one row with its ID and the
    // interface it is created as.
    static const std::vector<RegisteredClass> rows = {
        Row<CBinaryFunctionComposition, IBinaryFunction>("{D9BEEC6F-C530-46c7-A19C-FF009E5E2C26}"),
        Row<TBinaryFunction<&FunctionsLibrary::Average>, IBinaryFunction>("{9038848C-7E52-4f6e-AE4A-ED90434DA85A}"),
        Row<TBinaryFunction<&FunctionsLibrary::Max>, IBinaryFunction>("{B48E24EF-CB0D-4bc6-B55E-370474A89CE7}"),
        Row<TBinaryFunction<&FunctionsLibrary::Min>, IBinaryFunction>("{95C6E20A-3D3C-4087-AE9E-33900A0BE55C}"),
        Row<TBinaryFunction<&FunctionsLibrary::Sum>, IBinaryFunction>("{A5E6BA89-DBC5-4659-BCAB-6CAD11C0FDB3}"),
        Row<TBinaryFunction<&FunctionsLibrary::Difference>, IBinaryFunction>("{B32E9916-D75D-4a9f-B240-C07B49A87E16}"),
        Row<TBinaryFunction<&FunctionsLibrary::Product>, IBinaryFunction>("{6CD1764A-CCA1-4872-B522-E5D286388A08}"),
        Row<TBinaryFunction<&FunctionsLibrary::Power>, IBinaryFunction>("{F9BD87B6-6B43-4678-BF35-84EB34DC47C2}"),
        Row<TBinaryFunction<&FunctionsLibrary::Division>, IBinaryFunction>("{B5669294-5F80-4c67-B405-5D4B61363532}"),
        Row<TBinaryFunction<&FunctionsLibrary::Module>, IBinaryFunction>("{5300A115-1DD0-4694-B21A-6D6E1232AF8A}"),
        Row<TBinaryFunction<&FunctionsLibrary::Distance>, IBinaryFunction>("{9704DD1D-629D-45ea-AB62-D54657D47EC9}"),
        Row<TBinaryFunction<&FunctionsLibrary::Equality>, IBinaryFunction>("{63B8D979-D152-438a-87B6-B48231AA2B6E}"),
        Row<TBinaryFunction<&FunctionsLibrary::NotEqual>, IBinaryFunction>("{BA4B3571-18B4-41af-90BE-C43889CFB186}"),
        Row<TBinaryFunction<&FunctionsLibrary::LowerThan>, IBinaryFunction>("{A8DC6D2E-36B4-4c13-859A-A79594E40ABA}"),
        Row<TBinaryFunction<&FunctionsLibrary::LowerThanEqual>, IBinaryFunction>(
            "{AEE0F237-8EEC-43fc-B440-EFA3DC05AA2E}"),
        Row<TBinaryFunction<&FunctionsLibrary::GreaterThan>, IBinaryFunction>("{7C4EE5B2-03D0-4d5c-A040-35E565535C0A}"),
        Row<TBinaryFunction<&FunctionsLibrary::GreaterThanEqual>, IBinaryFunction>(
            "{1840E00F-B2A7-46e7-B48B-79ECC2E61AEA}"),
        Row<TBinaryFunction<&FunctionsLibrary::And>, IBinaryFunction>("{CB069C1A-0CF5-46e2-B43F-E0DDDCDC739F}"),
        Row<TBinaryFunction<&FunctionsLibrary::Or>, IBinaryFunction>("{31547569-62DE-4f2d-817B-E272ACD7E188}"),
        Row<TBinaryFunction<&FunctionsLibrary::X>, IBinaryFunction>("{665E9CCB-3130-40d1-A010-CF45501EF826}"),
        Row<TBinaryFunction<&FunctionsLibrary::Y>, IBinaryFunction>("{5B8476AC-CC3B-4cd5-9F3B-3AB71CE7E2D0}"),
        Row<CBinaryFunctionProxy, IBinaryFunction>("{3F409A8F-20F5-4531-80DA-99441215C125}"),
        Row<CBinaryFunctionsCombination, IBinaryFunction>("{A8FBFEF4-0FFE-41a6-83AC-D8B94B84AABF}"),
        Row<CConstant, IConstant>("{8794ACBA-1CC8-4ab8-902F-3A2C352E66CE}"),
        Row<CConstantBinaryFunction, IBinaryFunction>("{D21815E0-885C-4996-B493-90E08E953055}"),
        Row<CConstantComposition, IConstant>("{83F37E7C-0ABF-4083-9F35-DD6310CC0951}"),
        Row<CConstantFunction, IFunction>("{72E2E475-5248-41cb-BBE2-9E1F1E4BAF30}"),
        Row<CConstantsCombination, IConstant>("{5145420A-1DCF-449e-8AC4-0006CF96D0F2}"),
        Row<TFunction<&FunctionsLibrary::Identity>, IFunction>("{83A9F6B1-2360-44f2-9EA2-C0A75A47A554}"),
        Row<TFunction<&FunctionsLibrary::Negate>, IFunction>("{69196412-EAD8-45aa-B0F6-BD128B2E5E8E}"),
        Row<TFunction<&FunctionsLibrary::Square>, IFunction>("{F31A0DDB-1670-420a-AA0B-4AED41271DBC}"),
        Row<TFunction<&FunctionsLibrary::SquareRoot>, IFunction>("{9BA5267D-D300-4315-8C25-BDF46423F139}"),
        Row<TFunction<&FunctionsLibrary::Exp>, IFunction>("{40211AEA-B310-4254-BE94-B7E5B99CE707}"),
        Row<TFunction<&FunctionsLibrary::Log>, IFunction>("{7367BBAB-A156-48b9-A512-4F1912C56839}"),
        Row<TFunction<&FunctionsLibrary::NormExp>, IFunction>("{FB1F81BF-F8E7-40ba-8EBE-403988A2E994}"),
        Row<TFunction<&FunctionsLibrary::NormLog>, IFunction>("{94E073D9-BACD-49be-B08C-A70980F5E84E}"),
        Row<TFunction<&FunctionsLibrary::NormExp1>, IFunction>("{8D0E0F88-5C79-4f48-AD24-1C6BE1A8904B}"),
        Row<TFunction<&FunctionsLibrary::NormLog1>, IFunction>("{10DF14BD-357A-4458-905B-369AD2FD8B21}"),
        Row<TFunction<&FunctionsLibrary::NormExp2>, IFunction>("{47C095AC-4502-4b60-97D3-B3D3F3A7A87A}"),
        Row<TFunction<&FunctionsLibrary::NormLog2>, IFunction>("{716AB1B3-FEA8-4dec-B3EA-99B1CCDF852D}"),
        Row<TFunction<&FunctionsLibrary::NormExp3>, IFunction>("{F9CA1474-22AE-400b-AFC8-D9A077738A81}"),
        Row<TFunction<&FunctionsLibrary::NormLog3>, IFunction>("{7F4CF089-3DF2-40e4-83F3-736603B40160}"),
        Row<TFunction<&FunctionsLibrary::TodB>, IFunction>("{9C5BC273-DBD2-4900-B2C7-BAA8A4284487}"),
        Row<TFunction<&FunctionsLibrary::FromdB>, IFunction>("{18C4A2D7-BD79-486a-B12E-B21F32FBBF0F}"),
        Row<TFunction<&FunctionsLibrary::Not>, IFunction>("{F6D3F1CB-9FC7-414e-A0EF-A5D60928AC52}"),
        Row<TFunction<&FunctionsLibrary::Cos>, IFunction>("{8D84EA0E-1D78-4169-96A2-A6C37A8ACD46}"),
        Row<TFunction<&FunctionsLibrary::Sin>, IFunction>("{50F1B4E0-13CD-42b1-AD49-4D63F0CF2432}"),
        Row<TFunction<&FunctionsLibrary::Tan>, IFunction>("{4E0F4888-B561-4e5a-9563-315B667D1E18}"),
        Row<TFunction<&FunctionsLibrary::Cosh>, IFunction>("{83C7C189-D7BB-4b92-899F-892D82545E44}"),
        Row<TFunction<&FunctionsLibrary::Sinh>, IFunction>("{07429AE8-D018-4df8-B2F3-C9534773818F}"),
        Row<TFunction<&FunctionsLibrary::Tanh>, IFunction>("{37350F24-0D6A-43ac-BAF2-EC78838DA237}"),
        Row<TFunction<&FunctionsLibrary::Floor>, IFunction>("{D40F8690-718C-4618-8C0F-0557C0DE4093}"),
        Row<TFunction<&FunctionsLibrary::Ceil>, IFunction>("{BC7532AE-67AC-4498-9173-B49FBADBBCD8}"),
        Row<TFunction<&FunctionsLibrary::Round>, IFunction>("{D5FB4F0A-614D-422e-877F-87FB9894ADCB}"),
        Row<TFunction<&FunctionsLibrary::Abs>, IFunction>("{7D162F87-5903-4052-9DE6-1A40211A5812}"),
        Row<CFunctionProxy, IFunction>("{709DCE8B-8C2B-44c4-AF00-EF02D7F53121}"),
        Row<CFunctionsCombination, IFunction>("{FA439331-DF20-4e00-8922-1FEEE83F9B39}"),
        Row<CFunctionsComposition, IFunction>("{C6B18AB7-10C4-46c3-975E-91255060ECA9}"),
        Row<TFunctionsOperation<&FunctionsLibrary::Difference>, IFunction>("{F95377FF-6828-4a2d-8CB9-2A63C47EA65D}"),
        Row<TFunctionsOperation<&FunctionsLibrary::Product>, IFunction>("{3D5E106B-C306-476c-8817-24E755168A5C}"),
        Row<TFunctionsOperation<&FunctionsLibrary::Division>, IFunction>("{41B8F3B2-540C-4c85-B874-FFA435C71129}"),
        Row<TFunctionsOperation<&FunctionsLibrary::Sum>, IFunction>("{B8280134-87FF-44ae-809E-1B645160B214}"),
    };
    // Callers receive a reference to the static vector, not a copy.
    return rows;
}

}  // namespace MathTests
