#pragma once

#include "Core/NamedAttributes.h"

#include <cstddef>

namespace Zephal::SkinEngine {

// Where elements go: the skin parser's dispatch, fed by the XML reader and by template, repeat and
// collection replays. Called on the parsing thread.
class IParserElementHandler
{
public:
    virtual bool StartElement(const char* name, const Containers::IConstNamedAttributes& attributes) = 0;
    virtual bool EndElement(const char* name) = 0;
    virtual ~IParserElementHandler() = default;
};

// Offered by an element handler that bounds the text a load may make by expansion (the skin parser
// does): a template or repeat replay reports the length of every text it expanded before handing it
// over. Called on the parsing thread.
class IExpansionBudget
{
public:
    // False when the text is longer than allowed or the load has expanded too much with it: the
    // handler has reported it and refuses what follows.
    virtual bool ChargeExpansion(const char* elementName, size_t length) = 0;
    virtual ~IExpansionBudget() = default;
};

// One window's budget of repeated items: REPEAT copies and collection items, however nested, so
// that counts that each stay within their own cap cannot multiply past what a window may hold. A
// REPEAT or a collection asks for what it is about to make before making any of it. The formula
// work of the window's parses (kMaxFormulaWork) is counted here as well, as
// collection items are parsed one by one. Called on the thread that loads the skin.
class IRepeatBudget
{
public:
    // Formula work: every evaluation of a formula costs its length in bytes plus one, and
    // kFormulaCompileWeight times that when its text is compiled; a load, and a window over all its
    // parses, may do kMaxFormulaWork of it.
    static constexpr std::size_t kMaxFormulaWork = 2u * 1024 * 1024;
    static constexpr std::size_t kFormulaCompileWeight = 8;

    // How many of wanted (0 or more) may be made; the rest are left out. The first shortfall of a
    // load is reported by the budget.
    virtual int GrantRepeats(int wanted) = 0;
    // Adds cost to the window's formula work; false, counting nothing, when it would pass the
    // bound: the parser stops, and the budget reports the first refusal of a load.
    virtual bool ChargeFormulaWork(std::size_t cost) = 0;
    virtual ~IRepeatBudget() = default;
};

}  // namespace Zephal::SkinEngine
