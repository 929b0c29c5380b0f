/*
 * Caches platform fonts by description key. CFontManager maps each key to a counted holder. Each
 * CSharedFont acquires from that cache lazily: GetNativeFont acts only after the change event has
 * marked the font dirty, and it gives back the reference held for the old key first. The copy of
 * the description kept in m_Acquired is what Release looks up, so the reference returns to the
 * entry it came from even after the font's fields have changed.
 */
#include "Graphics/SharedFont.h"

#include "Drawing/NativeFont.h"

#include <cstring>

namespace Zephal::Graphics {

CFontManager::CKey::CKey(const IFontDescription& description)
    : faceName(description.GetFaceName()), height(description.GetHeight()), weight(description.GetWeight()),
      italic(description.GetItalic()), escapement(description.GetEscapement())
{
}

bool CFontManager::CKey::operator==(const CKey& other) const
{
    // Every field must match exactly; keys of one face that differ only in size or weight share a
    // hash bucket and are told apart here.
    return faceName == other.faceName && height == other.height && weight == other.weight && italic == other.italic &&
           escapement == other.escapement;
}

CFontManager::CFontManager() = default;

CFontManager::~CFontManager()
{
    // Reset first: the default font's destructor gives its reference back through Release, which
    // looks entries up in m_Entries, and the loop below deletes every holder.
    m_DefaultFont.reset();
    for (auto& entry : m_Entries)
        for (int count = entry.second->GetCount(); count > 0; --count)
            entry.second->ReleaseReference();
}

CFontManager* CFontManager::GetInstance()
{
    return Core::TSingletonInstance<CFontManager>::GetInstance();
}

CNativeFont* CFontManager::Acquire(const IFontDescription& description)
{
    const CKey key(description);
    const std::lock_guard<std::recursive_mutex> hold(m_Lock);
    auto found = m_Entries.find(key);
    if (found != m_Entries.end()) {
        found->second->AddReference();
        return found->second->GetObject();
    }
    CFontDescription keyDescription;
    keyDescription.AssignFrom(description);
    CFont maker(keyDescription);
    // The holder's count starts at 1, which is this caller's reference.
    CEntry* entry = new CEntry(maker.DetachNativeFont());
    m_Entries.emplace(key, entry);
    return entry->GetObject();
}

void CFontManager::Release(const IFontDescription& description)
{
    const std::lock_guard<std::recursive_mutex> hold(m_Lock);
    auto found = m_Entries.find(CKey(description));
    if (found == m_Entries.end())
        return;
    CEntry* entry = found->second;
    // Erasing before the release keeps the map from pointing at the holder that a count of 0
    // deletes.
    if (entry->GetCount() == 1)
        m_Entries.erase(found);
    entry->ReleaseReference();
}

int CFontManager::GetUserCount(const IFontDescription& description) const
{
    const std::lock_guard<std::recursive_mutex> hold(m_Lock);
    auto found = m_Entries.find(CKey(description));
    return found != m_Entries.end() ? found->second->GetCount() : 0;
}

IFont& CFontManager::GetDefaultFont()
{
    const std::lock_guard<std::recursive_mutex> hold(m_Lock);
    if (m_DefaultFont == nullptr) {
        CFont system(GetSystemUIFont());
        m_DefaultFont = std::make_unique<CSharedFont>(*this, system);
        // Acquires the entry at once; Acquire takes m_Lock again on this thread, which the
        // recursive mutex allows.
        m_DefaultFont->GetNativeFont();
    }
    return *m_DefaultFont;
}

CSharedFont::CSharedFont(CFontManager& manager) : m_Manager(manager)
{
    GetChangedEvent().AddListener(&m_DirtyCommand);
}

CSharedFont::CSharedFont(CFontManager& manager, const IFontDescription& description) : m_Manager(manager)
{
    CFontDescription::AssignFrom(description);
    GetChangedEvent().AddListener(&m_DirtyCommand);
}

CSharedFont::CSharedFont(const CSharedFont& other)
    : IFontDescription(), IFont(), CFontDescription(other), m_Manager(other.m_Manager)
{
    GetChangedEvent().AddListener(&m_DirtyCommand);
}

CSharedFont::~CSharedFont()
{
    GiveBack();
    GetChangedEvent().RemoveListener(&m_DirtyCommand);
}

CSharedFont& CSharedFont::operator=(const CFontDescription& other)
{
    AssignFrom(other);
    return *this;
}

void CSharedFont::GiveBack() const
{
    if (m_Acquired == nullptr)
        return;
    // Released by the key recorded at acquisition, not by the current fields, which may have
    // changed.
    m_Manager.Release(*m_Acquired);
    m_Acquired.reset();
    m_NativeFont = nullptr;
}

// A reference is given back even when the cached font is null: the count follows the references.
CNativeFont* CSharedFont::GetNativeFont() const
{
    if (!m_Dirty)
        return m_NativeFont;
    GiveBack();
    m_NativeFont = m_Manager.Acquire(*this);
    // Records the key the new reference was taken on, for the next GiveBack.
    m_Acquired = std::make_unique<CFontDescription>(*this);
    m_Dirty = false;
    return m_NativeFont;
}

IFont* CSharedFont::GetDefault()
{
    CFontManager* manager = CFontManager::GetInstance();
    return manager != nullptr ? &manager->GetDefaultFont() : nullptr;
}

}  // namespace Zephal::Graphics
