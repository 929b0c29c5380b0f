/*
 * Product identification texts, each held as an owned heap copy in which null stays null and is
 * not turned into "".
 */
#include "DataModel/ProductInfo.h"

#include "DataModel/TextCopy.h"

namespace Zephal::DataModel::Objects {

CProductInfo::CProductInfo(const char* name, const char* version, const char* legalNotice, const char* description)
    : m_Name(CopyText(name)), m_Version(CopyText(version)), m_LegalNotice(CopyText(legalNotice)),
      m_Description(CopyText(description))
{
}

// Delegates to the main constructor, so the copy gets its own copies of the four texts and shares
// no buffer with other.
CProductInfo::CProductInfo(const CProductInfo& other)
    : CProductInfo(other.GetName(), other.GetVersion(), other.GetLegalNotice(), other.GetDescription())
{
}

}  // namespace Zephal::DataModel::Objects
