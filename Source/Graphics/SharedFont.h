#pragma once

#include "Core/SingletonInstance.h"
#include "Graphics/Font.h"
#include "Graphics/SharedHolder.h"

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace Zephal::Graphics {

class CSharedFont;

// The process-wide cache of platform fonts, one per key (face name, height, weight, italic,
// escapement), counted by users. A null font is cached like any other. Used on the main thread
// only (no lock); its lifetime is owned by its users through TSingletonInstance<CFontManager>.
class CFontManager
{
public:
    CFontManager();
    virtual ~CFontManager();
    CFontManager(const CFontManager&) = delete;
    CFontManager& operator=(const CFontManager&) = delete;

    // The shared manager while some user holds it (see TSingletonInstance), else null.
    static CFontManager* GetInstance();

    // The platform font of the key (not owned by the caller; may be null), counting one user.
    virtual CNativeFont* Acquire(const IFontDescription& description);
    // One user less; at zero the entry goes and its font is released. Unknown keys: nothing.
    virtual void Release(const IFontDescription& description);
    // The number of users of the key's entry (0 without one).
    int GetUserCount(const IFontDescription& description) const;

    // The default font: the system UI font's description, shared through this manager; made on
    // first use. Widgets clone it.
    IFont& GetDefaultFont();

private:
    class CKey
    {
    public:
        explicit CKey(const IFontDescription& description);
        bool operator==(const CKey& other) const;

        std::string faceName;
        int height;
        int weight;
        bool italic;
        float escapement;
    };
    class CKeyHash
    {
    public:
        std::size_t operator()(const CKey& key) const { return std::hash<std::string>()(key.faceName); }
    };
    using CEntry = TSharedHolder<CNativeFont>;

    // Instances of the plug-in make their windows on the host's threads, so the entries and the
    // default font are guarded; recursive, since making the default font acquires its entry.
    mutable std::recursive_mutex m_Lock;
    std::unordered_map<CKey, CEntry*, CKeyHash> m_Entries;
    std::unique_ptr<CSharedFont> m_DefaultFont;
};

// A font that takes its platform font from a font manager; it holds at most one cache reference,
// on the key it had when it acquired it.
class CSharedFont : public CFontDescription, public virtual IFont
{
public:
    explicit CSharedFont(CFontManager& manager);
    CSharedFont(CFontManager& manager, const IFontDescription& description);
    CSharedFont(const CSharedFont& other);
    CSharedFont& operator=(const CSharedFont&) = delete;
    ~CSharedFont() override;

    CSharedFont& operator=(const CFontDescription& other);
    IFont* Clone() const override { return new CSharedFont(*this); }
    CNativeFont* GetNativeFont() const override;
    CNativeFont* GetNativeFont() override { return static_cast<const CSharedFont*>(this)->GetNativeFont(); }

    // The default font of the current font manager (null while none is held).
    static IFont* GetDefault();
    // The same default font seen as its description, for callers that only read or copy its fields.
    static IFontDescription* GetDefaultDescription() { return GetDefault(); }

private:
    void SetDirty() { m_Dirty = true; }
    void GiveBack() const;

    CFontManager& m_Manager;
    mutable CNativeFont* m_NativeFont = nullptr;
    mutable std::unique_ptr<CFontDescription> m_Acquired;  // the key of the reference held
    mutable bool m_Dirty = true;
    Core::TCommand<CSharedFont> m_DirtyCommand{this, &CSharedFont::SetDirty};
};

}  // namespace Zephal::Graphics
