#pragma once

#include "Core/Color.h"
#include "Core/NamedAttributes.h"

namespace Zephal::Core {
class CCharString;
}

namespace Zephal::Containers {

// Typed readers of one attribute: each returns the caller's default when the attribute is absent.

// Base 10, leading blanks and a sign accepted, reading stops at the first non-digit; the default
// also when no digit could be read.
int GetIntAttribute(const IConstNamedAttributes& attributes, const char* name, int defaultValue);
// A decimal number in the C locale; the default when nothing could be read.
float GetFloatAttribute(const IConstNamedAttributes& attributes, const char* name, float defaultValue);
// A value holding '#' anywhere is read from its second character on as a hexadecimal RRGGBB
// (higher bits ignored; unreadable text gives black); any other value gives the default.
Graphics::CColor GetColorAttribute(const IConstNamedAttributes& attributes, const char* name,
                                   const Graphics::CColor& defaultValue);
// basePath joined with the value and normalised, as a new array the caller frees with delete[];
// null when the attribute is absent. A value beginning with '/' still lands under the base.
char* GetPathAttribute(const IConstNamedAttributes& attributes, const char* name, const char* basePath);
// The attribute exists and its value equals text exactly.
bool IsAttributeEqual(const IConstNamedAttributes& attributes, const char* name, const char* text);

// Replaces every reference delimiter-name-delimiter whose name is a variable by its value. A
// replaced reference consumes both delimiters; the closing delimiter of an unknown name may open
// the next reference. Replaced text is not scanned again. True when the text changed.
bool ExpandVariables(const IConstNamedAttributes& variables, Core::CCharString& text, char delimiter);
// ExpandVariables on every value of target; changed values are stored back. True when any changed.
bool ExpandAttributeVariables(const IConstNamedAttributes& variables, INamedAttributes& target, char delimiter);

}  // namespace Zephal::Containers
