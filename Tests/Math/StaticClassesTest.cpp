/*
 * Checks the registry that RegisterStaticClasses fills, driven by a table with one row per
 * registered class. Each row gives the class identifier, the interface it is registered under and
 * a check function instantiated for the concrete class and that interface. The check creates the
 * object by class and interface identifier and confirms its type name. It confirms that no other
 * interface creates it, and that a default object survives an XML round trip. The fixture
 * registers before every test, so the registry's count can be compared with a sum derived from the
 * table. Further tests pin exact identifier matching and the lookup of interface kinds.
 */
#include "Math/StaticClasses.h"
#include "Core/DataBuffer.h"
#include "Core/ObjectsFactory.h"
#include "Core/TypeSerializer.h"
#include "Core/XmlDataObject.h"
#include "Math/BinaryFunction.h"
#include "Math/BinaryFunctionComposition.h"
#include "Math/BinaryFunctionProxy.h"
#include "Math/BinaryFunctionsCombination.h"
#include "Math/CircularLUTFunction.h"
#include "Math/Constant.h"
#include "Math/ConstantComposition.h"
#include "Math/ConstantsCombination.h"
#include "Math/DeprecatedCircularLUTFunction.h"
#include "Math/Function.h"
#include "Math/FunctionProxy.h"
#include "Math/FunctionsCombination.h"
#include "Math/FunctionsComposition.h"
#include "Math/FunctionsOperation.h"
#include "Math/LUTFunction.h"
#include "Math/ObjectIdentifiers.h"
#include "Math/SweptCurvesFunction.h"
#include "Math/SweptValues.h"

#include <cstring>
#include <memory>
#include <string>
#include <type_traits>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::Math;
namespace Runtime = Zephal::Runtime;
namespace Serialization = Zephal::Serialization;

// The three interface identifiers a class can be registered under. CheckRow tries all three so
// that only the row's own interface creates the class; they are compared with strcmp, never by
// pointer.
const char* const FunctionInterfaceId = "{EC7456EE-AA8C-421c-B49E-3E5CA6519665}";
const char* const BinaryFunctionInterfaceId = "{C3FE0CFA-7AAC-413b-B803-A9B885B86EE1}";
const char* const ConstantInterfaceId = "{EAD44198-7EE3-4880-BC12-476597EF40AA}";

// Which interface a row's class is registered under. ItselfOnly means the class is registered
// under its own identifier alone, so it counts as one registration instead of two.
enum EInterface
{
    Function,
    BinaryFunction,
    Constant,
    ItselfOnly
};

// ItselfOnly has no interface identifier and yields nullptr. CheckRow calls this only for rows
// whose interface type differs from the class, so there it always receives one of the three named
// kinds.
const char* InterfaceIdOf(EInterface kind)
{
    switch (kind) {
    case Function:
        return FunctionInterfaceId;
    case BinaryFunction:
        return BinaryFunctionInterfaceId;
    case Constant:
        return ConstantInterfaceId;
    case ItselfOnly:
        break;
    }
    return nullptr;
}

// Declared ahead because the check pointer takes a row while the row holds a check pointer.
struct CRow;
using RowCheck = void (*)(const CRow&);

// One row of the table of registered classes. A row without a check names a class that a later
// subsystem builds and registers (the module's start-up test covers it with all the others).
struct CRow
{
    // The row's 1-based position; the first test requires the numbers to run 1, 2, 3 without gaps.
    int number;
    // Used only in failure messages and traces.
    const char* className;
    // A braced 38-character identifier. For ItselfOnly rows it is passed as both the class and the
    // interface identifier.
    const char* classId;
    // Decides which identifier CheckRow uses and whether ExpectedRegistrations counts one
    // registration or two.
    EInterface interface;
    // Null for a class not built here. Such a row is skipped by the creation test and by
    // ExpectedRegistrations, but still counted by the row-count test.
    RowCheck check;
};

// The stored text of a value written under "object" into a fresh XML data object.
template <class TWrite>
std::string XmlText(TWrite write)
{
    // Every text is produced under the same root name, so two texts can be compared directly.
    Serialization::CXmlDataObject document("Root");
    // EXPECT rather than ASSERT, so a failed write still yields text that the later comparison
    // reports.
    EXPECT_TRUE(write(document));
    // SaveToMemory hands back a buffer through this pointer. The unique_ptr<char[]> below frees it
    // with delete[] on every return path.
    char* text = nullptr;
    EXPECT_TRUE(document.SaveToMemory(text));
    const std::unique_ptr<char[]> owned(text);
    // A null buffer gives an empty string, so a failed save shows up as a text mismatch instead of
    // a crash.
    return text ? std::string(text) : std::string();
}

// A default object of the row's class, created through the interface, is written as a held object
// into XML text, read back through the registry and written again: both texts agree.
template <class I>
void CheckHeldObjectRoundTrip(const CRow& row, const I& object)
{
    // CTypeSerializer writes the held object's type identifier beside its content. This is what
    // lets the reader below recreate the class through the registry.
    const std::string text = XmlText([&](Serialization::CXmlDataObject& document) {
        return document.WriteObject("object", Serialization::CTypeSerializer(&object));
    });
    // Reads from a separate document, so nothing from the written one is reused.
    Serialization::CXmlDataObject loaded("Root");
    // LoadFromMemory takes the length as an int.
    ASSERT_TRUE(loaded.LoadFromMemory(text.c_str(), static_cast<int>(text.size()))) << row.number;
    // Creates the object named by the stored type through the registry, seen as interface I.
    Serialization::TRuntimeDeSerializer<I> reader;
    // On failure the whole XML text is printed next to the row.
    ASSERT_TRUE(loaded.ReadObject("object", reader)) << row.number << " " << row.className << "\n" << text;
    // The created object is taken into ownership here and released when the check returns.
    const std::unique_ptr<I> copy(reader.GetObject());
    ASSERT_NE(copy, nullptr) << row.number;
    // The class name alone cannot show that the registry built the row's class rather than some
    // other class implementing I; the reported type name does.
    EXPECT_STREQ(copy->GetTypeName(), row.classId);
    const std::string again = XmlText([&](Serialization::CXmlDataObject& document) {
        return document.WriteObject("object", Serialization::CTypeSerializer(copy.get()));
    });
    // Writing the read copy must reproduce the first text exactly, so any field that reading drops
    // or changes makes the texts differ.
    EXPECT_EQ(again, text) << row.number << " " << row.className;
}

// A class registered only as itself is written directly and read into a new object of the registry.
template <class C>
void CheckPlainRoundTrip(const CRow& row, const C& object)
{
    // The object is written without a type wrapper, so reading needs an already created object of
    // the class.
    const std::string text =
        XmlText([&](Serialization::CXmlDataObject& document) { return document.WriteObject("object", object); });
    Serialization::CXmlDataObject loaded("Root");
    ASSERT_TRUE(loaded.LoadFromMemory(text.c_str(), static_cast<int>(text.size()))) << row.number;
    // An ItselfOnly class is registered with its own identifier as the interface, so the class
    // identifier is passed twice.
    const std::unique_ptr<C> copy(static_cast<C*>(Runtime::CreateObject(row.classId, row.classId)));
    ASSERT_NE(copy, nullptr);
    // ReadObject fills the existing copy instead of creating one.
    ASSERT_TRUE(loaded.ReadObject("object", *copy)) << row.number << " " << row.className;
    const std::string again =
        XmlText([&](Serialization::CXmlDataObject& document) { return document.WriteObject("object", *copy); });
    EXPECT_EQ(again, text) << row.number << " " << row.className;
}

// Both registrations of the row create C, seen as C and as I; the interface registration is the only
// other one; the default object survives an XML round trip.
template <class C, class I>
void CheckRow(const CRow& row)
{
    // For interface rows this tests the second registration, under the class's own identifier. The
    // static_cast relies on that registration returning a C.
    const std::unique_ptr<C> itself(static_cast<C*>(Runtime::CreateObject(row.classId, row.classId)));
    ASSERT_NE(itself, nullptr) << row.number << " " << row.className;
    EXPECT_STREQ(itself->GetTypeName(), row.classId);
    // CreateById looks the class up by class identifier alone, with no interface.
    const std::unique_ptr<C> byId(static_cast<C*>(Runtime::CObjectsFactory::Instance()->CreateById(row.classId)));
    EXPECT_NE(byId, nullptr) << row.number;

    // Equal types mark an ItselfOnly row. The choice is made at compile time, so each
    // instantiation compiles only the branch for its own kind of row.
    if constexpr (std::is_same_v<C, I>) {
        // A class registered only as itself must not be created through any of the three
        // interfaces.
        for (const char* other : {FunctionInterfaceId, BinaryFunctionInterfaceId, ConstantInterfaceId})
            EXPECT_EQ(Runtime::CreateObject(row.classId, other), nullptr) << row.number;
        CheckPlainRoundTrip(row, *itself);
    } else {
        // For a BinaryFunction row this is the binary-function interface identifier. Every other
        // identifier in the list below must then refuse the class.
        const char* interfaceId = InterfaceIdOf(row.interface);
        // The interface registration is the one the held-object round trip reads through later.
        const std::unique_ptr<I> seen(static_cast<I*>(Runtime::CreateObject(row.classId, interfaceId)));
        ASSERT_NE(seen, nullptr) << row.number << " " << row.className;
        EXPECT_STREQ(seen->GetTypeName(), row.classId);
        // Confirms that the object created through the interface really is the row's class, not
        // merely something reporting its identifier.
        EXPECT_NE(dynamic_cast<C*>(seen.get()), nullptr) << row.number;
        for (const char* other : {FunctionInterfaceId, BinaryFunctionInterfaceId, ConstantInterfaceId}) {
            // Skips the row's own interface; each remaining one must return null.
            if (std::strcmp(other, interfaceId) != 0) {
                EXPECT_EQ(Runtime::CreateObject(row.classId, other), nullptr) << row.number;
            }
        }
        CheckHeldObjectRoundTrip<I>(row, *seen);
    }
}

// The registered classes in registration order, transcribed from the table of classes created by
// identifier.
const CRow Rows[] = {
    {1, "CBinaryFunctionComposition", "{D9BEEC6F-C530-46c7-A19C-FF009E5E2C26}", BinaryFunction,
     &CheckRow<CBinaryFunctionComposition, IBinaryFunction>},
    {2, "TBinaryFunction of FunctionsLibrary::Average", "{9038848C-7E52-4f6e-AE4A-ED90434DA85A}", BinaryFunction,
     &CheckRow<TBinaryFunction<&FunctionsLibrary::Average>, IBinaryFunction>},
    {3, "TBinaryFunction of FunctionsLibrary::Max", "{B48E24EF-CB0D-4bc6-B55E-370474A89CE7}", BinaryFunction,
     &CheckRow<TBinaryFunction<&FunctionsLibrary::Max>, IBinaryFunction>},
    {4, "TBinaryFunction of FunctionsLibrary::Min", "{95C6E20A-3D3C-4087-AE9E-33900A0BE55C}", BinaryFunction,
     &CheckRow<TBinaryFunction<&FunctionsLibrary::Min>, IBinaryFunction>},
    {5, "TBinaryFunction of FunctionsLibrary::Sum", "{A5E6BA89-DBC5-4659-BCAB-6CAD11C0FDB3}", BinaryFunction,
     &CheckRow<TBinaryFunction<&FunctionsLibrary::Sum>, IBinaryFunction>},
    {6, "TBinaryFunction of FunctionsLibrary::Difference", "{B32E9916-D75D-4a9f-B240-C07B49A87E16}", BinaryFunction,
     &CheckRow<TBinaryFunction<&FunctionsLibrary::Difference>, IBinaryFunction>},
    {7, "TBinaryFunction of FunctionsLibrary::Product", "{6CD1764A-CCA1-4872-B522-E5D286388A08}", BinaryFunction,
     &CheckRow<TBinaryFunction<&FunctionsLibrary::Product>, IBinaryFunction>},
    {8, "TBinaryFunction of FunctionsLibrary::Power", "{F9BD87B6-6B43-4678-BF35-84EB34DC47C2}", BinaryFunction,
     &CheckRow<TBinaryFunction<&FunctionsLibrary::Power>, IBinaryFunction>},
    {9, "TBinaryFunction of FunctionsLibrary::Division", "{B5669294-5F80-4c67-B405-5D4B61363532}", BinaryFunction,
     &CheckRow<TBinaryFunction<&FunctionsLibrary::Division>, IBinaryFunction>},
    {10, "TBinaryFunction of FunctionsLibrary::Module", "{5300A115-1DD0-4694-B21A-6D6E1232AF8A}", BinaryFunction,
     &CheckRow<TBinaryFunction<&FunctionsLibrary::Module>, IBinaryFunction>},
    {11, "TBinaryFunction of FunctionsLibrary::Distance", "{9704DD1D-629D-45ea-AB62-D54657D47EC9}", BinaryFunction,
     &CheckRow<TBinaryFunction<&FunctionsLibrary::Distance>, IBinaryFunction>},
    {12, "TBinaryFunction of FunctionsLibrary::Equality", "{63B8D979-D152-438a-87B6-B48231AA2B6E}", BinaryFunction,
     &CheckRow<TBinaryFunction<&FunctionsLibrary::Equality>, IBinaryFunction>},
    {13, "TBinaryFunction of FunctionsLibrary::NotEqual", "{BA4B3571-18B4-41af-90BE-C43889CFB186}", BinaryFunction,
     &CheckRow<TBinaryFunction<&FunctionsLibrary::NotEqual>, IBinaryFunction>},
    {14, "TBinaryFunction of FunctionsLibrary::LowerThan", "{A8DC6D2E-36B4-4c13-859A-A79594E40ABA}", BinaryFunction,
     &CheckRow<TBinaryFunction<&FunctionsLibrary::LowerThan>, IBinaryFunction>},
    {15, "TBinaryFunction of FunctionsLibrary::LowerThanEqual", "{AEE0F237-8EEC-43fc-B440-EFA3DC05AA2E}",
     BinaryFunction, &CheckRow<TBinaryFunction<&FunctionsLibrary::LowerThanEqual>, IBinaryFunction>},
    {16, "TBinaryFunction of FunctionsLibrary::GreaterThan", "{7C4EE5B2-03D0-4d5c-A040-35E565535C0A}", BinaryFunction,
     &CheckRow<TBinaryFunction<&FunctionsLibrary::GreaterThan>, IBinaryFunction>},
    {17, "TBinaryFunction of FunctionsLibrary::GreaterThanEqual", "{1840E00F-B2A7-46e7-B48B-79ECC2E61AEA}",
     BinaryFunction, &CheckRow<TBinaryFunction<&FunctionsLibrary::GreaterThanEqual>, IBinaryFunction>},
    {18, "TBinaryFunction of FunctionsLibrary::And", "{CB069C1A-0CF5-46e2-B43F-E0DDDCDC739F}", BinaryFunction,
     &CheckRow<TBinaryFunction<&FunctionsLibrary::And>, IBinaryFunction>},
    {19, "TBinaryFunction of FunctionsLibrary::Or", "{31547569-62DE-4f2d-817B-E272ACD7E188}", BinaryFunction,
     &CheckRow<TBinaryFunction<&FunctionsLibrary::Or>, IBinaryFunction>},
    {20, "TBinaryFunction of FunctionsLibrary::X", "{665E9CCB-3130-40d1-A010-CF45501EF826}", BinaryFunction,
     &CheckRow<TBinaryFunction<&FunctionsLibrary::X>, IBinaryFunction>},
    {21, "TBinaryFunction of FunctionsLibrary::Y", "{5B8476AC-CC3B-4cd5-9F3B-3AB71CE7E2D0}", BinaryFunction,
     &CheckRow<TBinaryFunction<&FunctionsLibrary::Y>, IBinaryFunction>},
    {22, "CBinaryFunctionProxy", "{3F409A8F-20F5-4531-80DA-99441215C125}", BinaryFunction,
     &CheckRow<CBinaryFunctionProxy, IBinaryFunction>},
    {23, "CBinaryFunctionsCombination", "{A8FBFEF4-0FFE-41a6-83AC-D8B94B84AABF}", BinaryFunction,
     &CheckRow<CBinaryFunctionsCombination, IBinaryFunction>},
    {24, "CConstant", "{8794ACBA-1CC8-4ab8-902F-3A2C352E66CE}", Constant, &CheckRow<CConstant, IConstant>},
    {25, "CConstantBinaryFunction", "{D21815E0-885C-4996-B493-90E08E953055}", BinaryFunction,
     &CheckRow<CConstantBinaryFunction, IBinaryFunction>},
    {26, "CConstantComposition", "{83F37E7C-0ABF-4083-9F35-DD6310CC0951}", Constant,
     &CheckRow<CConstantComposition, IConstant>},
    {27, "CConstantFunction", "{72E2E475-5248-41cb-BBE2-9E1F1E4BAF30}", Function,
     &CheckRow<CConstantFunction, IFunction>},
    {28, "CConstantsCombination", "{5145420A-1DCF-449e-8AC4-0006CF96D0F2}", Constant,
     &CheckRow<CConstantsCombination, IConstant>},
    {29, "Zephal::Serialization::CDataBuffer", "{E39EF26D-BED5-40a7-8E3F-F563B4FC5CCE}", ItselfOnly,
     &CheckRow<Serialization::CDataBuffer, Serialization::CDataBuffer>},
    {30, "TFunction of FunctionsLibrary::Identity", "{83A9F6B1-2360-44f2-9EA2-C0A75A47A554}", Function,
     &CheckRow<TFunction<&FunctionsLibrary::Identity>, IFunction>},
    {31, "TFunction of FunctionsLibrary::Negate", "{69196412-EAD8-45aa-B0F6-BD128B2E5E8E}", Function,
     &CheckRow<TFunction<&FunctionsLibrary::Negate>, IFunction>},
    {32, "TFunction of FunctionsLibrary::Square", "{F31A0DDB-1670-420a-AA0B-4AED41271DBC}", Function,
     &CheckRow<TFunction<&FunctionsLibrary::Square>, IFunction>},
    {33, "TFunction of FunctionsLibrary::SquareRoot", "{9BA5267D-D300-4315-8C25-BDF46423F139}", Function,
     &CheckRow<TFunction<&FunctionsLibrary::SquareRoot>, IFunction>},
    {34, "TFunction of FunctionsLibrary::Exp", "{40211AEA-B310-4254-BE94-B7E5B99CE707}", Function,
     &CheckRow<TFunction<&FunctionsLibrary::Exp>, IFunction>},
    {35, "TFunction of FunctionsLibrary::Log", "{7367BBAB-A156-48b9-A512-4F1912C56839}", Function,
     &CheckRow<TFunction<&FunctionsLibrary::Log>, IFunction>},
    {36, "TFunction of FunctionsLibrary::NormExp", "{FB1F81BF-F8E7-40ba-8EBE-403988A2E994}", Function,
     &CheckRow<TFunction<&FunctionsLibrary::NormExp>, IFunction>},
    {37, "TFunction of FunctionsLibrary::NormLog", "{94E073D9-BACD-49be-B08C-A70980F5E84E}", Function,
     &CheckRow<TFunction<&FunctionsLibrary::NormLog>, IFunction>},
    {38, "TFunction of FunctionsLibrary::NormExp1", "{8D0E0F88-5C79-4f48-AD24-1C6BE1A8904B}", Function,
     &CheckRow<TFunction<&FunctionsLibrary::NormExp1>, IFunction>},
    {39, "TFunction of FunctionsLibrary::NormLog1", "{10DF14BD-357A-4458-905B-369AD2FD8B21}", Function,
     &CheckRow<TFunction<&FunctionsLibrary::NormLog1>, IFunction>},
    {40, "TFunction of FunctionsLibrary::NormExp2", "{47C095AC-4502-4b60-97D3-B3D3F3A7A87A}", Function,
     &CheckRow<TFunction<&FunctionsLibrary::NormExp2>, IFunction>},
    {41, "TFunction of FunctionsLibrary::NormLog2", "{716AB1B3-FEA8-4dec-B3EA-99B1CCDF852D}", Function,
     &CheckRow<TFunction<&FunctionsLibrary::NormLog2>, IFunction>},
    {42, "TFunction of FunctionsLibrary::NormExp3", "{F9CA1474-22AE-400b-AFC8-D9A077738A81}", Function,
     &CheckRow<TFunction<&FunctionsLibrary::NormExp3>, IFunction>},
    {43, "TFunction of FunctionsLibrary::NormLog3", "{7F4CF089-3DF2-40e4-83F3-736603B40160}", Function,
     &CheckRow<TFunction<&FunctionsLibrary::NormLog3>, IFunction>},
    {44, "TFunction of FunctionsLibrary::TodB", "{9C5BC273-DBD2-4900-B2C7-BAA8A4284487}", Function,
     &CheckRow<TFunction<&FunctionsLibrary::TodB>, IFunction>},
    {45, "TFunction of FunctionsLibrary::FromdB", "{18C4A2D7-BD79-486a-B12E-B21F32FBBF0F}", Function,
     &CheckRow<TFunction<&FunctionsLibrary::FromdB>, IFunction>},
    {46, "TFunction of FunctionsLibrary::Not", "{F6D3F1CB-9FC7-414e-A0EF-A5D60928AC52}", Function,
     &CheckRow<TFunction<&FunctionsLibrary::Not>, IFunction>},
    {47, "TFunction of FunctionsLibrary::Cos", "{8D84EA0E-1D78-4169-96A2-A6C37A8ACD46}", Function,
     &CheckRow<TFunction<&FunctionsLibrary::Cos>, IFunction>},
    {48, "TFunction of FunctionsLibrary::Sin", "{50F1B4E0-13CD-42b1-AD49-4D63F0CF2432}", Function,
     &CheckRow<TFunction<&FunctionsLibrary::Sin>, IFunction>},
    {49, "TFunction of FunctionsLibrary::Tan", "{4E0F4888-B561-4e5a-9563-315B667D1E18}", Function,
     &CheckRow<TFunction<&FunctionsLibrary::Tan>, IFunction>},
    {50, "TFunction of FunctionsLibrary::Cosh", "{83C7C189-D7BB-4b92-899F-892D82545E44}", Function,
     &CheckRow<TFunction<&FunctionsLibrary::Cosh>, IFunction>},
    {51, "TFunction of FunctionsLibrary::Sinh", "{07429AE8-D018-4df8-B2F3-C9534773818F}", Function,
     &CheckRow<TFunction<&FunctionsLibrary::Sinh>, IFunction>},
    {52, "TFunction of FunctionsLibrary::Tanh", "{37350F24-0D6A-43ac-BAF2-EC78838DA237}", Function,
     &CheckRow<TFunction<&FunctionsLibrary::Tanh>, IFunction>},
    {53, "TFunction of FunctionsLibrary::Floor", "{D40F8690-718C-4618-8C0F-0557C0DE4093}", Function,
     &CheckRow<TFunction<&FunctionsLibrary::Floor>, IFunction>},
    {54, "TFunction of FunctionsLibrary::Ceil", "{BC7532AE-67AC-4498-9173-B49FBADBBCD8}", Function,
     &CheckRow<TFunction<&FunctionsLibrary::Ceil>, IFunction>},
    {55, "TFunction of FunctionsLibrary::Round", "{D5FB4F0A-614D-422e-877F-87FB9894ADCB}", Function,
     &CheckRow<TFunction<&FunctionsLibrary::Round>, IFunction>},
    {56, "TFunction of FunctionsLibrary::Abs", "{7D162F87-5903-4052-9DE6-1A40211A5812}", Function,
     &CheckRow<TFunction<&FunctionsLibrary::Abs>, IFunction>},
    {57, "CFunctionProxy", "{709DCE8B-8C2B-44c4-AF00-EF02D7F53121}", Function, &CheckRow<CFunctionProxy, IFunction>},
    {58, "CFunctionsCombination", "{FA439331-DF20-4e00-8922-1FEEE83F9B39}", Function,
     &CheckRow<CFunctionsCombination, IFunction>},
    {59, "CFunctionsComposition", "{C6B18AB7-10C4-46c3-975E-91255060ECA9}", Function,
     &CheckRow<CFunctionsComposition, IFunction>},
    {60, "TFunctionsOperation of FunctionsLibrary::Difference", "{F95377FF-6828-4a2d-8CB9-2A63C47EA65D}", Function,
     &CheckRow<TFunctionsOperation<&FunctionsLibrary::Difference>, IFunction>},
    {61, "TFunctionsOperation of FunctionsLibrary::Product", "{3D5E106B-C306-476c-8817-24E755168A5C}", Function,
     &CheckRow<TFunctionsOperation<&FunctionsLibrary::Product>, IFunction>},
    {62, "TFunctionsOperation of FunctionsLibrary::Division", "{41B8F3B2-540C-4c85-B874-FFA435C71129}", Function,
     &CheckRow<TFunctionsOperation<&FunctionsLibrary::Division>, IFunction>},
    {63, "TFunctionsOperation of FunctionsLibrary::Sum", "{B8280134-87FF-44ae-809E-1B645160B214}", Function,
     &CheckRow<TFunctionsOperation<&FunctionsLibrary::Sum>, IFunction>},
    {64,
     "Zephal::Math::TLUTFunction<Zephal::Core::TLookupTable<float, Zephal::Core::TNearestInterpolator<float, float> > "
     ">",
     "{231C870E-FE12-41c6-8C0D-922CA68AD4F4}", Function, &CheckRow<NearestLUTFunction, IFunction>},
    {65,
     "Zephal::Math::TLUTFunction<Zephal::Core::TLookupTable<float, Zephal::Core::TLinearInterpolator<float, float> > >",
     "{1AB22102-22F5-45b9-BDAF-54B85C61968F}", Function, &CheckRow<LinearLUTFunction, IFunction>},
    {66,
     "Zephal::Math::TLUTFunction<Zephal::Core::TLookupTable<float, Zephal::Core::TConstrainedSplineInterpolator<float, "
     "float> > >",
     "{CBE364D9-829B-4dd4-91B0-69DE39D28923}", Function, &CheckRow<SplineLUTFunction, IFunction>},
    {67,
     "Zephal::Math::TCircularLUTFunction<Zephal::Core::TLookupTable<float, "
     "Zephal::Core::TConstrainedSplineInterpolator<float, float> > >",
     "{AAC13163-0B6E-4a60-A1BE-257878A0B336}", Function, &CheckRow<CircularLUTFunction, IFunction>},
    {68,
     "Zephal::Math::TDeprecatedCircularLUTFunction<Zephal::Core::TLookupTable<float, "
     "Zephal::Core::TConstrainedSplineInterpolator<float, float> > >",
     "{C2D27847-1FD3-461e-9E92-922EAE3D07E2}", Function, &CheckRow<DeprecatedCircularLUTFunction, IFunction>},
    {69, "Zephal::Audio::Plugin::CMIDICCSetting", "{F6541269-6409-4db8-B203-22D1BA7AD106}", ItselfOnly, nullptr},
    {70, "CSweptCurvesFunction", "{D4E5AB2C-72BD-446e-BC18-BA7745DCA94A}", BinaryFunction,
     &CheckRow<CSweptCurvesFunction, IBinaryFunction>},
    {71, "CSweptValues", "{852FDB81-5DDA-4440-9598-AF98A8CFBC3D}", Function, &CheckRow<CSweptValues, IFunction>},
};

// SetUp registers before every test. Repeated registration must therefore leave the registry
// unchanged, which the registry test checks directly.
class StaticClassesTest : public ::testing::Test
{
protected:
    void SetUp() override { RegisterStaticClasses(); }

    // Counts two registrations for each interface row and one for each ItselfOnly row, skipping
    // rows without a check. The table totals 140, as the first test checks. Dropping ItselfOnly
    // row 69 leaves 139.
    static int ExpectedRegistrations()
    {
        int count = 0;
        for (const CRow& row : Rows)
            if (row.check != nullptr)
                count += row.interface == ItselfOnly ? 1 : 2;
        return count;
    }
};

// Checks only the table itself: consecutive numbering, identifier length, 71 rows and 140
// registrations including row 69.
TEST_F(StaticClassesTest, TheTableHasItsSeventyOneRows)
{
    int rows = 0, pairs = 0;
    for (const CRow& row : Rows) {
        EXPECT_EQ(row.number, ++rows);
        // 38 is the length of a braced identifier: two braces, 32 hex digits and four hyphens.
        EXPECT_EQ(std::strlen(row.classId), 38u) << row.number;
        pairs += row.interface == ItselfOnly ? 1 : 2;
    }
    EXPECT_EQ(rows, 71);
    EXPECT_EQ(pairs, 140);
}

// Each row's own check runs under a trace naming the row, so a failure inside a template shows
// which class it came from.
TEST_F(StaticClassesTest, EveryBuiltClassIsCreatedAsItselfAndAsItsInterface)
{
    for (const CRow& row : Rows) {
        // Built before the null test, so even skipped rows leave their name in the trace of the
        // loop.
        SCOPED_TRACE(std::to_string(row.number) + " " + row.className);
        if (row.check != nullptr)
            row.check(row);
    }
}

// The count must match both before and after the registration functions are called again, so a
// repeated call adds nothing.
TEST_F(StaticClassesTest, TheRegistryHoldsExactlyTheTablesRegistrations)
{
    // Registration has already run in SetUp, so this is the count after one round.
    EXPECT_EQ(Runtime::CObjectsFactory::Instance()->GetCount(), ExpectedRegistrations());
    // A second full round must be absorbed without a single new entry.
    RegisterStaticClasses();
    RegisterSampledFunctionClasses();
    EXPECT_EQ(Runtime::CObjectsFactory::Instance()->GetCount(), ExpectedRegistrations());
    // Registering any row again is refused.
    EXPECT_FALSE((Runtime::RegisterClassFactory<SplineLUTFunction, IFunction>()));
    // An ItselfOnly registration is refused on repetition just like an interface pair.
    EXPECT_FALSE((Runtime::RegisterClassFactory<CSweptValues, CSweptValues>()));
}

// Pins lookup details that the table checks do not reach: case, null arguments, a mismatched
// interface and identifiers held in other storage.
TEST_F(StaticClassesTest, IdentifiersAreComparedExactly)
{
    // The third group of the spline function's identifier written in capitals.
    EXPECT_EQ(Runtime::CreateObject("{CBE364D9-829B-4DD4-91B0-69DE39D28923}", FunctionInterfaceId), nullptr);
    // A null class identifier with a valid interface yields null.
    EXPECT_EQ(Runtime::CreateObject(nullptr, FunctionInterfaceId), nullptr);
    // A valid class with a null interface also yields null.
    EXPECT_EQ(Runtime::CreateObject("{CBE364D9-829B-4dd4-91B0-69DE39D28923}", nullptr), nullptr);
    // A swept curve history is a binary function, a swept value history a function.
    EXPECT_EQ(Runtime::CreateObject("{D4E5AB2C-72BD-446e-BC18-BA7745DCA94A}", FunctionInterfaceId), nullptr);
    // Each swept class is refused under the other's interface, so the interface must match the
    // registration and not just any known one.
    EXPECT_EQ(Runtime::CreateObject("{852FDB81-5DDA-4440-9598-AF98A8CFBC3D}", BinaryFunctionInterfaceId), nullptr);
    // An identifier with the same text stored elsewhere still matches.
    const std::string copy = "{CBE364D9-829B-4dd4-91B0-69DE39D28923}";
    const std::unique_ptr<IFunction> function(
        static_cast<IFunction*>(Runtime::CreateObject(copy.c_str(), std::string(FunctionInterfaceId).c_str())));
    ASSERT_NE(function, nullptr);
    // A default-constructed spline table has no entries, so evaluating it gives 0.
    EXPECT_EQ(function->Evaluate(1), 0.0f) << "an empty table reads 0";
}

// GetInterfaceKind maps an interface identifier to a readable kind. Unknown identifiers, a
// capitalised variant of a known one and null all give null.
TEST(ObjectIdentifiersTest, ModelInterfacesNameTheirKind)
{
    struct Case
    {
        // May be null, to check that the lookup accepts a missing identifier.
        const char* interfaceId;
        // Null here means the lookup must return null, not an empty name.
        const char* kind;
    };
    const Case cases[] = {
        {"{27D125AE-F5BF-49a3-BFC1-50C5E94910B9}", nullptr},
        {"{4C631B07-8FDD-4987-9124-736B79C0F3E0}", "action"},
        {"{DFBF1DCC-A091-49ea-A2A0-6A347FDEB201}", "parameter info"},
        {"{0EDF723E-2CF6-4a83-A57A-8BEA35A7C866}", "parameter"},
        {"{AED469E0-03FF-49c1-B1C6-EE8EFB1A691B}", "curve"},
        {"{98B642F9-935C-4f63-94FD-66A23E6E11B2}", "surface"},
        {"{1D41C51D-D802-4836-BFC9-14D33EDE6974}", "string"},
        {"{99671D9A-E4F3-4fd8-BCCD-6F28E23A6B3F}", "read only parameter"},
        {"{AAFF14E1-90D5-4e7b-96A5-FB6FE8A42F04}", "read only curve"},
        {"{72BCFC64-1048-4321-BA13-3A56808BD2F3}", "read only surface"},
        {"{30196F3F-B5D5-4571-930A-83D3F0E32D16}", "read only string"},
        {"{DC3A7CEB-F679-4717-9E05-43AA308C0208}", nullptr},
        {"{678763D0-382C-4946-A1B9-5F13ACD72127}", "read only collection"},
        {"{933F7F5A-E9E7-41f1-BD26-D139A3175F33}", "collection"},
        {"{933F7F5A-E9E7-41F1-BD26-D139A3175F33}", nullptr},
        {nullptr, nullptr},
    };
    // Null kinds are compared as pointers and the rest as text.
    for (const Case& c : cases) {
        const char* kind = Runtime::GetInterfaceKind(c.interfaceId);
        // The message prints "null" for a null identifier, because streaming a null char pointer
        // is not allowed.
        if (c.kind == nullptr)
            EXPECT_EQ(kind, nullptr) << (c.interfaceId ? c.interfaceId : "null");
        else
            EXPECT_STREQ(kind, c.kind) << c.interfaceId;
    }
    // Both class identifiers are pinned literally. The second is the same identifier as table row
    // 69.
    EXPECT_STREQ(Runtime::AudioPluginDefaultSettingsClassId, "{E3E4C470-BBE8-4383-BC84-49C4C2313F9E}");
    // Row 69 has no check here, so its identifier is confirmed only through this constant.
    EXPECT_STREQ(Runtime::MIDICCSettingClassId, "{F6541269-6409-4db8-B203-22D1BA7AD106}");
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
