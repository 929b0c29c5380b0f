#pragma once

#include "SkinModel/SkinModel.h"
#include "SkinParser/SkinCollectionItemFactory.h"

namespace Zephal::SkinEngine {

// Takes out of the parent model's dictionary the entries that are the item model's own objects: an
// id the parent already held under another object stays the parent's.
void UnregisterItemObjects(ISkinModel& item, ISkinModel& parent);

// One item of a MODEL collection: a model of its own whose objects also stand, not owned, in the
// dictionary of the model the collection belongs to. Used on the thread that changes the count.
class CSkinModelCollectionItem : public ISkinCollectionItem
{
public:
    explicit CSkinModelCollectionItem(ISkinModel& parent);
    CSkinModelCollectionItem(const CSkinModelCollectionItem&) = delete;
    CSkinModelCollectionItem& operator=(const CSkinModelCollectionItem&) = delete;
    ~CSkinModelCollectionItem() override;

    CSkinModel& GetModel() { return m_Model; }
    // Takes the item's objects out of the parent model and cuts them from their sources.
    void Disconnect() override;

private:
    ISkinModel& m_Parent;
    CSkinModel m_Model;
};

// Builds the items of MODEL collections: each item's body is read by a model factory of its own,
// with the model the collection belongs to as parent model.
class CSkinModelItemBuilder : public ISkinItemBuilder
{
public:
    explicit CSkinModelItemBuilder(ISkinModel& top) : m_Top(top) {}

    ISkinCollectionItem* BuildItem(int index, CSkinParser& parser, Core::IMessageLog& log,
                                   const std::function<void()>& replayBody) override;
    void BeginResize(int) override {}
    void EndResize(int) override {}
    void ReleaseItem(int, ISkinCollectionItem&) override {}

private:
    ISkinModel& m_Top;
};

}  // namespace Zephal::SkinEngine
