#include "Math/EvaluationCost.h"

#include "Math/BinaryFunctionComposition.h"
#include "Math/BinaryFunctionProxy.h"
#include "Math/BinaryFunctionsCombination.h"
#include "Math/ConstantComposition.h"
#include "Math/ConstantsCombination.h"
#include "Math/FunctionProxy.h"
#include "Math/FunctionsCombination.h"
#include "Math/FunctionsComposition.h"
#include "Math/FunctionsOperation.h"

#include <algorithm>
#include <typeinfo>
#include <vector>

namespace Zephal::Math {

namespace {

// A node still to be weighed: one of the three kinds of math object, at its depth.
struct CPendingNode
{
    const IConstant* constant = nullptr;
    const IFunction* function = nullptr;
    const IBinaryFunction* binary = nullptr;
    std::uint64_t depth = 1;
};

// Weighs a tree node by node. Every class of this library that holds other math objects is
// opened; any other object (a library function, a constant, a lookup table...) is a leaf, and so
// is an object of a class derived from those (none is: a formula is made of these classes).
class CCostWalk
{
public:
    explicit CCostWalk(std::uint64_t limit) : m_Limit(limit) {}

    CEvaluationCost Run(CPendingNode root)
    {
        m_Pending.push_back(root);
        while (!m_Pending.empty() && m_Cost.operations <= m_Limit) {
            const CPendingNode node = m_Pending.back();
            m_Pending.pop_back();
            ++m_Cost.operations;
            m_Cost.depth = std::max(m_Cost.depth, node.depth);
            if (node.constant != nullptr)
                OpenConstant(*node.constant, node.depth + 1);
            else if (node.function != nullptr)
                OpenFunction(*node.function, node.depth + 1);
            else if (node.binary != nullptr)
                OpenBinary(*node.binary, node.depth + 1);
        }
        return m_Cost;
    }

private:
    void Push(const IConstant* part, std::uint64_t depth)
    {
        if (part != nullptr)
            m_Pending.push_back({part, nullptr, nullptr, depth});
    }
    void Push(const IFunction* part, std::uint64_t depth)
    {
        if (part != nullptr)
            m_Pending.push_back({nullptr, part, nullptr, depth});
    }
    void Push(const IBinaryFunction* part, std::uint64_t depth)
    {
        if (part != nullptr)
            m_Pending.push_back({nullptr, nullptr, part, depth});
    }

    // Nodes are told apart by their exact class, by the address of its type information: a failing
    // dynamic_cast, or a comparison of the classes' names, costs far more than the evaluation of a
    // node, and most nodes are leaves. The objects weighed are built by this library's code, which
    // knows each class by one object.
    template <class Node, class Interface>
    static const Node* As(const Interface& node)
    {
        return &typeid(node) == &typeid(Node) ? dynamic_cast<const Node*>(&node) : nullptr;
    }

    template <class T>
    void PushParts(const TNFunctionsCombination<T>& combination, std::uint64_t depth)
    {
        Push(combination.GetFunc1(), depth);
        Push(combination.GetFunc2(), depth);
        Push(combination.GetCombineFunction(), depth);
    }

    void PushEntries(const TNFunctionsAggregate<IFunction>& aggregate, std::uint64_t depth)
    {
        for (int i = 0; i < aggregate.GetCount(); ++i)
            Push(aggregate.GetAt(i), depth);
    }

    void OpenConstant(const IConstant& node, std::uint64_t depth)
    {
        if (const auto* combination = As<CConstantsCombination>(node)) {
            PushParts(*combination, depth);
        } else if (const auto* composition = As<CConstantComposition>(node)) {
            Push(composition->GetFunction(), depth);
            Push(composition->GetConstant(), depth);
        }
    }

    void OpenFunction(const IFunction& node, std::uint64_t depth)
    {
        if (const auto* combination = As<CFunctionsCombination>(node))
            PushParts(*combination, depth);
        else if (const auto* composition = As<CFunctionsComposition>(node))
            PushEntries(*composition, depth);
        else if (const auto* proxy = As<CFunctionProxy>(node))
            Push(proxy->GetFunction(), depth);
        else if (const auto* operation = AsOperation(node))
            PushEntries(*operation, depth);
    }

    static const TNFunctionsAggregate<IFunction>* AsOperation(const IFunction& node)
    {
        if (const auto* sum = As<TFunctionsOperation<&FunctionsLibrary::Sum>>(node))
            return sum;
        if (const auto* difference = As<TFunctionsOperation<&FunctionsLibrary::Difference>>(node))
            return difference;
        if (const auto* product = As<TFunctionsOperation<&FunctionsLibrary::Product>>(node))
            return product;
        return As<TFunctionsOperation<&FunctionsLibrary::Division>>(node);
    }

    void OpenBinary(const IBinaryFunction& node, std::uint64_t depth)
    {
        if (const auto* combination = As<CBinaryFunctionsCombination>(node)) {
            PushParts(*combination, depth);
        } else if (const auto* composition = As<CBinaryFunctionComposition>(node)) {
            Push(composition->GetFunction(), depth);
            Push(composition->GetBinaryFunction(), depth);
        } else if (const auto* proxy = As<CBinaryFunctionProxy>(node)) {
            Push(proxy->GetFunction(), depth);
        }
    }

    std::uint64_t m_Limit;
    CEvaluationCost m_Cost;
    std::vector<CPendingNode> m_Pending;
};

}  // namespace

CEvaluationCost MeasureEvaluationCost(const IConstant& constant, std::uint64_t limit)
{
    return CCostWalk(limit).Run({&constant, nullptr, nullptr, 1});
}

CEvaluationCost MeasureEvaluationCost(const IFunction& function, std::uint64_t limit)
{
    return CCostWalk(limit).Run({nullptr, &function, nullptr, 1});
}

CEvaluationCost MeasureEvaluationCost(const IBinaryFunction& function, std::uint64_t limit)
{
    return CCostWalk(limit).Run({nullptr, nullptr, &function, 1});
}

}  // namespace Zephal::Math
