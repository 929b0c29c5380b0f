// The module's start-up, run as a host runs it, registers every class that stored presets, settings
// and skin states re-create by identifier: 140 registrations of 71 classes, all in one process.
#include "AAX/EntryPoints.h"
#include "AAXHost/Host.h"
#include "Core/DataBuffer.h"
#include "Core/ObjectsFactory.h"
#include "Math/FunctionModel.h"
#include "Plugin/MIDICCSetting.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>

namespace {

using namespace Zephal;
namespace AAXHost = ZephalExt::AAXHost;

// The interface each class is registered under in addition to its own identifier. kItselfOnly
// classes are registered under their own identifier only.
enum EKind
{
    kFunction,
    kBinaryFunction,
    kConstant,
    kItselfOnly
};

// One registered class: its identifier and the kind that selects its second key.
struct CRow
{
    const char* classId;
    EKind kind;
};

// In registration order; the number is the row's place in that order.
const CRow kRows[] = {
    {"{D9BEEC6F-C530-46c7-A19C-FF009E5E2C26}", kBinaryFunction},  // 1
    {"{9038848C-7E52-4f6e-AE4A-ED90434DA85A}", kBinaryFunction},  // 2
    {"{B48E24EF-CB0D-4bc6-B55E-370474A89CE7}", kBinaryFunction},  // 3
    {"{95C6E20A-3D3C-4087-AE9E-33900A0BE55C}", kBinaryFunction},  // 4
    {"{A5E6BA89-DBC5-4659-BCAB-6CAD11C0FDB3}", kBinaryFunction},  // 5
    {"{B32E9916-D75D-4a9f-B240-C07B49A87E16}", kBinaryFunction},  // 6
    {"{6CD1764A-CCA1-4872-B522-E5D286388A08}", kBinaryFunction},  // 7
    {"{F9BD87B6-6B43-4678-BF35-84EB34DC47C2}", kBinaryFunction},  // 8
    {"{B5669294-5F80-4c67-B405-5D4B61363532}", kBinaryFunction},  // 9
    {"{5300A115-1DD0-4694-B21A-6D6E1232AF8A}", kBinaryFunction},  // 10
    {"{9704DD1D-629D-45ea-AB62-D54657D47EC9}", kBinaryFunction},  // 11
    {"{63B8D979-D152-438a-87B6-B48231AA2B6E}", kBinaryFunction},  // 12
    {"{BA4B3571-18B4-41af-90BE-C43889CFB186}", kBinaryFunction},  // 13
    {"{A8DC6D2E-36B4-4c13-859A-A79594E40ABA}", kBinaryFunction},  // 14
    {"{AEE0F237-8EEC-43fc-B440-EFA3DC05AA2E}", kBinaryFunction},  // 15
    {"{7C4EE5B2-03D0-4d5c-A040-35E565535C0A}", kBinaryFunction},  // 16
    {"{1840E00F-B2A7-46e7-B48B-79ECC2E61AEA}", kBinaryFunction},  // 17
    {"{CB069C1A-0CF5-46e2-B43F-E0DDDCDC739F}", kBinaryFunction},  // 18
    {"{31547569-62DE-4f2d-817B-E272ACD7E188}", kBinaryFunction},  // 19
    {"{665E9CCB-3130-40d1-A010-CF45501EF826}", kBinaryFunction},  // 20
    {"{5B8476AC-CC3B-4cd5-9F3B-3AB71CE7E2D0}", kBinaryFunction},  // 21
    {"{3F409A8F-20F5-4531-80DA-99441215C125}", kBinaryFunction},  // 22
    {"{A8FBFEF4-0FFE-41a6-83AC-D8B94B84AABF}", kBinaryFunction},  // 23
    {"{8794ACBA-1CC8-4ab8-902F-3A2C352E66CE}", kConstant},        // 24
    {"{D21815E0-885C-4996-B493-90E08E953055}", kBinaryFunction},  // 25
    {"{83F37E7C-0ABF-4083-9F35-DD6310CC0951}", kConstant},        // 26
    {"{72E2E475-5248-41cb-BBE2-9E1F1E4BAF30}", kFunction},        // 27
    {"{5145420A-1DCF-449e-8AC4-0006CF96D0F2}", kConstant},        // 28
    {"{E39EF26D-BED5-40a7-8E3F-F563B4FC5CCE}", kItselfOnly},      // 29
    {"{83A9F6B1-2360-44f2-9EA2-C0A75A47A554}", kFunction},        // 30
    {"{69196412-EAD8-45aa-B0F6-BD128B2E5E8E}", kFunction},        // 31
    {"{F31A0DDB-1670-420a-AA0B-4AED41271DBC}", kFunction},        // 32
    {"{9BA5267D-D300-4315-8C25-BDF46423F139}", kFunction},        // 33
    {"{40211AEA-B310-4254-BE94-B7E5B99CE707}", kFunction},        // 34
    {"{7367BBAB-A156-48b9-A512-4F1912C56839}", kFunction},        // 35
    {"{FB1F81BF-F8E7-40ba-8EBE-403988A2E994}", kFunction},        // 36
    {"{94E073D9-BACD-49be-B08C-A70980F5E84E}", kFunction},        // 37
    {"{8D0E0F88-5C79-4f48-AD24-1C6BE1A8904B}", kFunction},        // 38
    {"{10DF14BD-357A-4458-905B-369AD2FD8B21}", kFunction},        // 39
    {"{47C095AC-4502-4b60-97D3-B3D3F3A7A87A}", kFunction},        // 40
    {"{716AB1B3-FEA8-4dec-B3EA-99B1CCDF852D}", kFunction},        // 41
    {"{F9CA1474-22AE-400b-AFC8-D9A077738A81}", kFunction},        // 42
    {"{7F4CF089-3DF2-40e4-83F3-736603B40160}", kFunction},        // 43
    {"{9C5BC273-DBD2-4900-B2C7-BAA8A4284487}", kFunction},        // 44
    {"{18C4A2D7-BD79-486a-B12E-B21F32FBBF0F}", kFunction},        // 45
    {"{F6D3F1CB-9FC7-414e-A0EF-A5D60928AC52}", kFunction},        // 46
    {"{8D84EA0E-1D78-4169-96A2-A6C37A8ACD46}", kFunction},        // 47
    {"{50F1B4E0-13CD-42b1-AD49-4D63F0CF2432}", kFunction},        // 48
    {"{4E0F4888-B561-4e5a-9563-315B667D1E18}", kFunction},        // 49
    {"{83C7C189-D7BB-4b92-899F-892D82545E44}", kFunction},        // 50
    {"{07429AE8-D018-4df8-B2F3-C9534773818F}", kFunction},        // 51
    {"{37350F24-0D6A-43ac-BAF2-EC78838DA237}", kFunction},        // 52
    {"{D40F8690-718C-4618-8C0F-0557C0DE4093}", kFunction},        // 53
    {"{BC7532AE-67AC-4498-9173-B49FBADBBCD8}", kFunction},        // 54
    {"{D5FB4F0A-614D-422e-877F-87FB9894ADCB}", kFunction},        // 55
    {"{7D162F87-5903-4052-9DE6-1A40211A5812}", kFunction},        // 56
    {"{709DCE8B-8C2B-44c4-AF00-EF02D7F53121}", kFunction},        // 57
    {"{FA439331-DF20-4e00-8922-1FEEE83F9B39}", kFunction},        // 58
    {"{C6B18AB7-10C4-46c3-975E-91255060ECA9}", kFunction},        // 59
    {"{F95377FF-6828-4a2d-8CB9-2A63C47EA65D}", kFunction},        // 60
    {"{3D5E106B-C306-476c-8817-24E755168A5C}", kFunction},        // 61
    {"{41B8F3B2-540C-4c85-B874-FFA435C71129}", kFunction},        // 62
    {"{B8280134-87FF-44ae-809E-1B645160B214}", kFunction},        // 63
    {"{231C870E-FE12-41c6-8C0D-922CA68AD4F4}", kFunction},        // 64
    {"{1AB22102-22F5-45b9-BDAF-54B85C61968F}", kFunction},        // 65
    {"{CBE364D9-829B-4dd4-91B0-69DE39D28923}", kFunction},        // 66
    {"{AAC13163-0B6E-4a60-A1BE-257878A0B336}", kFunction},        // 67
    {"{C2D27847-1FD3-461e-9E92-922EAE3D07E2}", kFunction},        // 68
    {"{F6541269-6409-4db8-B203-22D1BA7AD106}", kItselfOnly},      // 69
    {"{D4E5AB2C-72BD-446e-BC18-BA7745DCA94A}", kBinaryFunction},  // 70
    {"{852FDB81-5DDA-4440-9598-AF98A8CFBC3D}", kFunction},        // 71
};

// Maps a kind to the interface identifier of its second key, or to nullptr for kItselfOnly.
const char* InterfaceId(EKind kind)
{
    switch (kind) {
    case kFunction:
        return "{EC7456EE-AA8C-421c-B49E-3E5CA6519665}";
    case kBinaryFunction:
        return "{C3FE0CFA-7AAC-413b-B803-A9B885B86EE1}";
    case kConstant:
        return "{EAD44198-7EE3-4880-BC12-476597EF40AA}";
    case kItselfOnly:
        break;
    }
    return nullptr;
}

// Accepted by the registry only under a key nobody registered before.
class CProbeFactory : public Runtime::IObjectFactory
{
public:
    void* Create(const char*, const char*) override { return nullptr; }
    void* CreateById(const char*) override { return nullptr; }
};

// A new object of the row's class seen through its interface: the class names itself by its identifier.
template <class I>
void ExpectCreatedThrough(const CRow& row)
{
    // The unique_ptr owns and deletes the new object. The cast depends on the interface identifier
    // matching the template's interface.
    const std::unique_ptr<I> object(static_cast<I*>(Runtime::CreateObject(row.classId, InterfaceId(row.kind))));
    ASSERT_NE(object, nullptr);
    EXPECT_STREQ(object->GetTypeName(), row.classId);
}

template <class C>
void ExpectCreatedAsItself(const char* classId)
{
    // The class identifier is passed as the interface too, which is how an itself-only class is
    // created.
    const std::unique_ptr<C> object(static_cast<C*>(Runtime::CreateObject(classId, classId)));
    EXPECT_NE(object, nullptr) << classId;
}

// The module's six entry points, handed to the host as it would load them.
AAXHost::CHostExports ModuleExports()
{
    return {&ACFStartup,         &ACFShutdown,          &ACFCanUnloadNow,
            &ACFGetClassFactory, &ACFRegisterComponent, &ACFRegisterPlugin};
}

// The host starts the module linked into this test, with its real entry code, as it starts a loaded
// one (whose registry a test could not reach).
class ModuleClassesTest : public ::testing::Test
{
protected:
    // Each test starts from a host that has completed start-up, which fills the process-wide
    // registry.
    void SetUp() override { ASSERT_EQ(m_Host.Startup(), 0); }

    AAXHost::CHost m_Host{ModuleExports()};
};

TEST_F(ModuleClassesTest, StartUpRegistersEveryClassOnceUnderEachOfItsKeys)
{
    Runtime::CObjectsFactory& registry = *Runtime::CObjectsFactory::Instance();
    // Of the 71 rows, 69 are registered twice and 2 once: 69 × 2 + 2 = 140.
    EXPECT_EQ(registry.GetCount(), 140);
    // Static so that it outlives the registry's use of the pointer if a registration were ever
    // accepted.
    static CProbeFactory probe;
    int keys = 0;
    for (size_t i = 0; i < std::size(kRows); ++i) {
        const CRow& row = kRows[i];
        SCOPED_TRACE("row " + std::to_string(i + 1) + " " + row.classId);
        // Register returns false here because the class is already registered under its own
        // identifier.
        EXPECT_FALSE(registry.Register(row.classId, row.classId, &probe));
        ++keys;
        switch (row.kind) {
        case kFunction:
            ExpectCreatedThrough<Math::IFunction>(row);
            break;
        case kBinaryFunction:
            ExpectCreatedThrough<Math::IBinaryFunction>(row);
            break;
        case kConstant:
            ExpectCreatedThrough<Math::IConstant>(row);
            break;
        case kItselfOnly:
            // Itself-only rows have no second key, so this skips the interface check and the
            // second key count.
            continue;
        }
        // The same rejection confirms the interface key is already taken.
        EXPECT_FALSE(registry.Register(row.classId, InterfaceId(row.kind), &probe));
        ++keys;
    }
    EXPECT_EQ(keys, 140);
    // An unchanged count shows that every probe registration was refused.
    EXPECT_EQ(registry.GetCount(), 140);  // no probe was taken

    // The two classes registered only as themselves, one of the framework's and one of the core's.
    ExpectCreatedAsItself<Audio::Plugin::CMIDICCSetting>("{F6541269-6409-4db8-B203-22D1BA7AD106}");
    // Both are created through their own identifier and through none of the three interfaces.
    ExpectCreatedAsItself<Serialization::CDataBuffer>("{E39EF26D-BED5-40a7-8E3F-F563B4FC5CCE}");
    for (EKind kind : {kFunction, kBinaryFunction, kConstant}) {
        EXPECT_EQ(Runtime::CreateObject("{F6541269-6409-4db8-B203-22D1BA7AD106}", InterfaceId(kind)), nullptr);
        EXPECT_EQ(Runtime::CreateObject("{E39EF26D-BED5-40a7-8E3F-F563B4FC5CCE}", InterfaceId(kind)), nullptr);
    }
}

// A second start-up, as a second host in the process makes, registers nothing more.
TEST_F(ModuleClassesTest, StartingAgainRegistersNothingMore)
{
    AAXHost::CHost second{ModuleExports()};
    ASSERT_EQ(second.Startup(), 0);
    EXPECT_EQ(Runtime::CObjectsFactory::Instance()->GetCount(), 140);
}

}  // namespace
