/*
 * Checks the serializable function objects created from class identifiers against the free
 * functions of the functions library. Two tables pair each identifier with the library function it
 * must reproduce and, where one exists, the accessor of its shared instance. Every test walks
 * these tables. Results are compared bitwise over a sample set that includes signed zeros,
 * infinities and NaN, and any NaN is accepted as matching any other NaN. Further tests check that
 * singletons are stable and clone into separate owned objects, that the objects write an empty
 * state and accept any state on reading, and that lookup by identifier is exact and tied to one
 * interface.
 */
#include "Core/MemDataObject.h"
#include "Core/XmlDataObject.h"
#include "Math/BinaryFunction.h"
#include "Math/Function.h"
#include "Math/FunctionsLibrary.h"

#include "support/FloatCompare.h"
#include "support/MathTestSupport.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

namespace FunctionsLibrary = Zephal::Math::FunctionsLibrary;
using MathTests::Create;
using MathTests::kInf;
using MathTests::kNaN;
using MathTests::SameBits;
using Zephal::Math::IBinaryFunction;
using Zephal::Math::IFunction;

// One row of the unary table: the identifier to create the object by, the library function it must
// match bit for bit, and the accessor of its shared instance.
struct UnaryClass
{
    const char* classId;
    float (*function)(float);
    // Null for TodB and FromdB, which have no shared instance; the singleton test skips these rows
    // and leaves them out of its count.
    IFunction* (*singleton)();
};

// Identifiers as stored in every saved state; transcribed independently of the classes.
const std::vector<UnaryClass> kUnaryClasses = {
    {"{83A9F6B1-2360-44f2-9EA2-C0A75A47A554}", &FunctionsLibrary::Identity, &Zephal::Math::GetIdentityFunction},
    {"{69196412-EAD8-45aa-B0F6-BD128B2E5E8E}", &FunctionsLibrary::Negate, &Zephal::Math::GetNegateFunction},
    {"{F31A0DDB-1670-420a-AA0B-4AED41271DBC}", &FunctionsLibrary::Square, &Zephal::Math::GetSquareFunction},
    {"{9BA5267D-D300-4315-8C25-BDF46423F139}", &FunctionsLibrary::SquareRoot, &Zephal::Math::GetSquareRootFunction},
    {"{40211AEA-B310-4254-BE94-B7E5B99CE707}", &FunctionsLibrary::Exp, &Zephal::Math::GetExpFunction},
    {"{7367BBAB-A156-48b9-A512-4F1912C56839}", &FunctionsLibrary::Log, &Zephal::Math::GetLogFunction},
    {"{FB1F81BF-F8E7-40ba-8EBE-403988A2E994}", &FunctionsLibrary::NormExp, &Zephal::Math::GetNormExpFunction},
    {"{94E073D9-BACD-49be-B08C-A70980F5E84E}", &FunctionsLibrary::NormLog, &Zephal::Math::GetNormLogFunction},
    {"{8D0E0F88-5C79-4f48-AD24-1C6BE1A8904B}", &FunctionsLibrary::NormExp1, &Zephal::Math::GetNormExp1Function},
    {"{10DF14BD-357A-4458-905B-369AD2FD8B21}", &FunctionsLibrary::NormLog1, &Zephal::Math::GetNormLog1Function},
    {"{47C095AC-4502-4b60-97D3-B3D3F3A7A87A}", &FunctionsLibrary::NormExp2, &Zephal::Math::GetNormExp2Function},
    {"{716AB1B3-FEA8-4dec-B3EA-99B1CCDF852D}", &FunctionsLibrary::NormLog2, &Zephal::Math::GetNormLog2Function},
    {"{F9CA1474-22AE-400b-AFC8-D9A077738A81}", &FunctionsLibrary::NormExp3, &Zephal::Math::GetNormExp3Function},
    {"{7F4CF089-3DF2-40e4-83F3-736603B40160}", &FunctionsLibrary::NormLog3, &Zephal::Math::GetNormLog3Function},
    {"{9C5BC273-DBD2-4900-B2C7-BAA8A4284487}", &FunctionsLibrary::TodB, nullptr},
    {"{18C4A2D7-BD79-486a-B12E-B21F32FBBF0F}", &FunctionsLibrary::FromdB, nullptr},
    {"{F6D3F1CB-9FC7-414e-A0EF-A5D60928AC52}", &FunctionsLibrary::Not, &Zephal::Math::GetNotFunction},
    {"{8D84EA0E-1D78-4169-96A2-A6C37A8ACD46}", &FunctionsLibrary::Cos, &Zephal::Math::GetCosFunction},
    {"{50F1B4E0-13CD-42b1-AD49-4D63F0CF2432}", &FunctionsLibrary::Sin, &Zephal::Math::GetSinFunction},
    {"{4E0F4888-B561-4e5a-9563-315B667D1E18}", &FunctionsLibrary::Tan, &Zephal::Math::GetTanFunction},
    {"{83C7C189-D7BB-4b92-899F-892D82545E44}", &FunctionsLibrary::Cosh, &Zephal::Math::GetCoshFunction},
    {"{07429AE8-D018-4df8-B2F3-C9534773818F}", &FunctionsLibrary::Sinh, &Zephal::Math::GetSinhFunction},
    {"{37350F24-0D6A-43ac-BAF2-EC78838DA237}", &FunctionsLibrary::Tanh, &Zephal::Math::GetTanhFunction},
    {"{D40F8690-718C-4618-8C0F-0557C0DE4093}", &FunctionsLibrary::Floor, &Zephal::Math::GetFloorFunction},
    {"{BC7532AE-67AC-4498-9173-B49FBADBBCD8}", &FunctionsLibrary::Ceil, &Zephal::Math::GetCeilFunction},
    {"{D5FB4F0A-614D-422e-877F-87FB9894ADCB}", &FunctionsLibrary::Round, &Zephal::Math::GetRoundFunction},
    {"{7D162F87-5903-4052-9DE6-1A40211A5812}", &FunctionsLibrary::Abs, &Zephal::Math::GetAbsFunction},
};

// One row of the binary table, laid out like UnaryClass; Module and Distance have a null singleton
// accessor.
struct BinaryClass
{
    const char* classId;
    float (*function)(float, float);
    IBinaryFunction* (*singleton)();
};

// The first row of each table is also used as a known-valid identifier when asking for the wrong
// interface.
const std::vector<BinaryClass> kBinaryClasses = {
    {"{9038848C-7E52-4f6e-AE4A-ED90434DA85A}", &FunctionsLibrary::Average, &Zephal::Math::GetAverageFunction},
    {"{B48E24EF-CB0D-4bc6-B55E-370474A89CE7}", &FunctionsLibrary::Max, &Zephal::Math::GetMaxFunction},
    {"{95C6E20A-3D3C-4087-AE9E-33900A0BE55C}", &FunctionsLibrary::Min, &Zephal::Math::GetMinFunction},
    {"{A5E6BA89-DBC5-4659-BCAB-6CAD11C0FDB3}", &FunctionsLibrary::Sum, &Zephal::Math::GetSumFunction},
    {"{B32E9916-D75D-4a9f-B240-C07B49A87E16}", &FunctionsLibrary::Difference, &Zephal::Math::GetDifferenceFunction},
    {"{6CD1764A-CCA1-4872-B522-E5D286388A08}", &FunctionsLibrary::Product, &Zephal::Math::GetProductFunction},
    {"{F9BD87B6-6B43-4678-BF35-84EB34DC47C2}", &FunctionsLibrary::Power, &Zephal::Math::GetPowerFunction},
    {"{B5669294-5F80-4c67-B405-5D4B61363532}", &FunctionsLibrary::Division, &Zephal::Math::GetDivisionFunction},
    {"{5300A115-1DD0-4694-B21A-6D6E1232AF8A}", &FunctionsLibrary::Module, nullptr},
    {"{9704DD1D-629D-45ea-AB62-D54657D47EC9}", &FunctionsLibrary::Distance, nullptr},
    {"{63B8D979-D152-438a-87B6-B48231AA2B6E}", &FunctionsLibrary::Equality, &Zephal::Math::GetEqualityFunction},
    {"{BA4B3571-18B4-41af-90BE-C43889CFB186}", &FunctionsLibrary::NotEqual, &Zephal::Math::GetNotEqualFunction},
    {"{A8DC6D2E-36B4-4c13-859A-A79594E40ABA}", &FunctionsLibrary::LowerThan, &Zephal::Math::GetLowerThanFunction},
    {"{AEE0F237-8EEC-43fc-B440-EFA3DC05AA2E}", &FunctionsLibrary::LowerThanEqual,
     &Zephal::Math::GetLowerThanEqualFunction},
    {"{7C4EE5B2-03D0-4d5c-A040-35E565535C0A}", &FunctionsLibrary::GreaterThan, &Zephal::Math::GetGreaterThanFunction},
    {"{1840E00F-B2A7-46e7-B48B-79ECC2E61AEA}", &FunctionsLibrary::GreaterThanEqual,
     &Zephal::Math::GetGreaterThanEqualFunction},
    {"{CB069C1A-0CF5-46e2-B43F-E0DDDCDC739F}", &FunctionsLibrary::And, &Zephal::Math::GetAndFunction},
    {"{31547569-62DE-4f2d-817B-E272ACD7E188}", &FunctionsLibrary::Or, &Zephal::Math::GetOrFunction},
    {"{665E9CCB-3130-40d1-A010-CF45501EF826}", &FunctionsLibrary::X, &Zephal::Math::GetXFunction},
    {"{5B8476AC-CC3B-4cd5-9F3B-3AB71CE7E2D0}", &FunctionsLibrary::Y, &Zephal::Math::GetYFunction},
};

// Inputs shared by every evaluation test: both infinities, a large negative magnitude, negative
// and positive zero as distinct bit patterns, fractions on both sides of 1, and NaN; the binary
// tests take all 14 × 14 = 196 pairs.
const float kSamples[] = {-kInf, -1e30f, -2.5f, -1.0f, -0.5f, -0.0f, 0.0f, 0.25f, 0.5f, 1.0f, 2.5f, 100.0f, kInf, kNaN};

TEST(LibraryObjectsTest, EveryUnaryClassEvaluatesItsLibraryFunction)
{
    for (const UnaryClass& row : kUnaryClasses) {
        // Creation goes by the identifier text alone; ASSERT ends the whole test at the first
        // identifier that creates nothing, so later rows go unchecked until that one is found.
        const auto function = Create<IFunction>(row.classId);
        ASSERT_NE(function, nullptr) << row.classId;
        // The type name must be the same identifier the object was created from, since that is the
        // text a saved state records.
        EXPECT_STREQ(function->GetTypeName(), row.classId);
        for (const float x : kSamples) {
            const float expected = row.function(x);
            const float got = function->Evaluate(x);
            // SameBits tells -0 from 0, which float == would not; the second clause accepts any
            // pair of NaNs whatever their bits.
            EXPECT_TRUE(SameBits(got, expected) || (std::isnan(got) && std::isnan(expected)))
                << row.classId << " at " << x;
        }
    }
}

// Evaluate(x, y) must match function(x, y) in the same argument order, so a swap shows up in
// non-symmetric classes such as Difference, Power, X and Y.
TEST(LibraryObjectsTest, EveryBinaryClassEvaluatesItsLibraryFunctionXFirst)
{
    for (const BinaryClass& row : kBinaryClasses) {
        const auto function = Create<IBinaryFunction>(row.classId);
        ASSERT_NE(function, nullptr) << row.classId;
        EXPECT_STREQ(function->GetTypeName(), row.classId);
        for (const float x : kSamples)
            for (const float y : kSamples) {
                const float expected = row.function(x, y);
                const float got = function->Evaluate(x, y);
                EXPECT_TRUE(SameBits(got, expected) || (std::isnan(got) && std::isnan(expected)))
                    << row.classId << " at " << x << ", " << y;
            }
    }
}

// Applied to a run of points at once (the inlined loop), each class gives the bits Evaluate gives
// point by point, NaNs and the sides of an unordered comparison included.
TEST(LibraryObjectsTest, EveryBinaryClassEvaluatesARunOfPointsAsItsPointsOneByOne)
{
    // The 196 pairs in row-major order: xs repeats each sample 14 times while ys cycles through
    // all of them.
    std::vector<float> xs, ys;
    for (const float x : kSamples)
        for (const float y : kSamples) {
            xs.push_back(x);
            ys.push_back(y);
        }
    for (const BinaryClass& row : kBinaryClasses) {
        const auto function = Create<IBinaryFunction>(row.classId);
        ASSERT_NE(function, nullptr) << row.classId;
        // EvaluateEach is reached through IBinaryLibraryFunctionObject rather than
        // IBinaryFunction, so every binary class must also derive from it or the assert fails.
        const auto* library = dynamic_cast<const Zephal::Math::IBinaryLibraryFunctionObject*>(function.get());
        ASSERT_NE(library, nullptr) << row.classId;
        // EvaluateEach writes its results over the first array, so it gets a copy and xs stays
        // intact for the per-point reference.
        std::vector<float> values = xs;
        library->EvaluateEach(values.data(), ys.data(), int(values.size()));
        for (size_t i = 0; i < xs.size(); ++i) {
            // The reference here is the object's own Evaluate, not the library function, so this
            // test checks only that the batch and single-point paths agree.
            const float expected = function->Evaluate(xs[i], ys[i]);
            EXPECT_TRUE(SameBits(values[i], expected) || (std::isnan(values[i]) && std::isnan(expected)))
                << row.classId << " at " << xs[i] << ", " << ys[i];
        }
    }
}

TEST(LibraryObjectsTest, SingletonsAreSharedAndTheirClonesAreOwnedCopies)
{
    int unarySingletons = 0;
    for (const UnaryClass& row : kUnaryClasses) {
        if (!row.singleton)
            continue;
        ++unarySingletons;
        IFunction* singleton = row.singleton();
        ASSERT_NE(singleton, nullptr);
        // A second call to the accessor must return the same pointer, not a fresh object.
        EXPECT_EQ(row.singleton(), singleton);
        EXPECT_STREQ(singleton->GetTypeName(), row.classId);
        // The clone is a new object owned and deleted by the test; the singleton is evaluated
        // again after the delete to check that it still works.
        IFunction* clone = singleton->Clone();
        EXPECT_NE(clone, singleton);
        EXPECT_STREQ(clone->GetTypeName(), row.classId);
        EXPECT_TRUE(SameBits(clone->Evaluate(0.5f), row.function(0.5f)));
        delete clone;
        EXPECT_TRUE(SameBits(singleton->Evaluate(0.5f), row.function(0.5f)));
    }
    // 27 unary rows less the two without an accessor.
    EXPECT_EQ(unarySingletons, 25);

    int binarySingletons = 0;
    for (const BinaryClass& row : kBinaryClasses) {
        if (!row.singleton)
            continue;
        ++binarySingletons;
        IBinaryFunction* singleton = row.singleton();
        ASSERT_NE(singleton, nullptr);
        EXPECT_EQ(row.singleton(), singleton);
        EXPECT_STREQ(singleton->GetTypeName(), row.classId);
        IBinaryFunction* clone = singleton->Clone();
        EXPECT_NE(clone, singleton);
        EXPECT_STREQ(clone->GetTypeName(), row.classId);
        delete clone;
        EXPECT_TRUE(SameBits(singleton->Evaluate(2.0f, 5.0f), row.function(2.0f, 5.0f)));
    }
    // 20 binary rows less Module and Distance.
    EXPECT_EQ(binarySingletons, 18);
}

// The text of a data object into which the object wrote itself.
std::string WrittenText(const Zephal::Serialization::ISerialize& object)
{
    // The root name "State" is what the expected empty text in the next test contains.
    Zephal::Serialization::CXmlDataObject data("State");
    EXPECT_TRUE(object.Serialize(data));
    char* text = nullptr;
    // SaveToMemory hands back a buffer that the unique_ptr<char[]> releases with delete[]; if no
    // text comes back, the result is an empty string, which fails the later comparison.
    EXPECT_TRUE(data.SaveToMemory(text));
    const std::unique_ptr<char[]> owned(text);
    return text ? std::string(text) : std::string();
}

TEST(LibraryObjectsTest, LibraryObjectsWriteNothingAndReadAnything)
{
    // An object that writes nothing leaves only the XML declaration and an empty root element.
    const std::string empty = "<?xml version=\"1.0\" encoding=\"utf-8\" ?><State />";
    Zephal::Serialization::CMemDataObject unrelated;
    unrelated.WriteFloat("value", 3.0f);
    for (const UnaryClass& row : kUnaryClasses) {
        const auto function = Create<IFunction>(row.classId);
        EXPECT_EQ(WrittenText(*function), empty) << row.classId;
        // Reading must succeed both from an empty data object and from one holding an unrelated
        // float.
        EXPECT_TRUE(function->DeSerialize(Zephal::Serialization::CMemDataObject()));
        EXPECT_TRUE(function->DeSerialize(unrelated));
    }
    for (const BinaryClass& row : kBinaryClasses) {
        const auto function = Create<IBinaryFunction>(row.classId);
        EXPECT_EQ(WrittenText(*function), empty) << row.classId;
        EXPECT_TRUE(function->DeSerialize(Zephal::Serialization::CMemDataObject()));
        EXPECT_TRUE(function->DeSerialize(unrelated));
    }
}

TEST(LibraryObjectsTest, IdentityIsTheSameObjectEveryTimeAndPassesNaNThrough)
{
    EXPECT_EQ(Zephal::Math::GetIdentityFunction(), Zephal::Math::GetIdentityFunction());
    EXPECT_TRUE(std::isnan(Zephal::Math::GetIdentityFunction()->Evaluate(kNaN)));
    // The sign of negative zero must survive, which SameBits checks and == could not.
    EXPECT_TRUE(SameBits(Zephal::Math::GetIdentityFunction()->Evaluate(-0.0f), -0.0f));
}

TEST(LibraryObjectsTest, IdentifiersAreComparedByContentNotByAddress)
{
    // A copy of the text held elsewhere still names the class.
    const std::string fromdB = "{18C4A2D7-BD79-486a-B12E-B21F32FBBF0F}";
    // The string owns its own buffer, apart from the table's literal, so a lookup that compared
    // pointers would return null here.
    const auto function = Create<IFunction>(fromdB.c_str());
    ASSERT_NE(function, nullptr);
    // A tolerance is used because this compares against a fixed decimal value rather than the
    // library function's bits.
    EXPECT_NEAR(function->Evaluate(-6.0f), 0.501187f, 1e-6f);
    // The same identifier in lower case creates nothing, so matching is case-sensitive.
    EXPECT_EQ(Create<IFunction>("{18c4a2d7-bd79-486a-b12e-b21f32fbbf0f}"), nullptr);
}

TEST(LibraryObjectsTest, AClassIsCreatedOnlyThroughItsOwnInterface)
{
    // A valid identifier asked for through another interface, including IConstant, must yield null
    // rather than an object of the wrong kind.
    EXPECT_EQ(Create<IBinaryFunction>(kUnaryClasses.front().classId), nullptr);
    EXPECT_EQ(Create<IFunction>(kBinaryClasses.front().classId), nullptr);
    EXPECT_EQ(Create<Zephal::Math::IConstant>(kUnaryClasses.front().classId), nullptr);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
