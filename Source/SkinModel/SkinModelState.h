#pragma once

#include "Core/Serializable.h"
#include "Core/SerializableNamedValue.h"
#include "Math/FunctionModel.h"
#include "SkinModel/SkinModel.h"

#include <list>

namespace Zephal::SkinEngine {

// A snapshot of a model's persistent values: parameters, curves and surfaces (as serialised
// functions), strings and collection counts ("<collection id>.count"). The state owns the functions
// of its curve and surface items. Stored as "version" 2 and the five lists "paramStates",
// "curveStates", "surfaceStates", "stringStates" and "collectionCountStates".
// Used on the thread that owns the model it is taken from or applied to.
class CSkinModel::CState : public virtual Serialization::ISerializable
{
public:
    using CParamItem = Serialization::TSerializableNamedValue<float>;
    using CCurveItem = Serialization::TSerializableNamedTypedPointer<Math::IFunction>;
    using CSurfaceItem = Serialization::TSerializableNamedTypedPointer<Math::IBinaryFunction>;
    using CStringItem = Serialization::TSerializableNamedValue<char*>;
    using CCountItem = Serialization::TSerializableNamedValue<int>;

    CState() = default;
    CState(const CState&) = delete;
    CState& operator=(const CState&) = delete;
    ~CState() override { Clear(); }

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Accepts any version; collection counts are read from version 2 on. A list stops at its first
    // unreadable item, keeping the items before it, and the read fails.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    void Clear();

    std::list<CParamItem>& GetParams() { return m_Params; }
    std::list<CCurveItem>& GetCurves() { return m_Curves; }
    std::list<CSurfaceItem>& GetSurfaces() { return m_Surfaces; }
    std::list<CStringItem>& GetStrings() { return m_Strings; }
    std::list<CCountItem>& GetCollectionCounts() { return m_CollectionCounts; }
    const std::list<CParamItem>& GetParams() const { return m_Params; }
    const std::list<CCurveItem>& GetCurves() const { return m_Curves; }
    const std::list<CSurfaceItem>& GetSurfaces() const { return m_Surfaces; }
    const std::list<CStringItem>& GetStrings() const { return m_Strings; }
    const std::list<CCountItem>& GetCollectionCounts() const { return m_CollectionCounts; }

private:
    std::list<CParamItem> m_Params;
    std::list<CCurveItem> m_Curves;
    std::list<CSurfaceItem> m_Surfaces;
    std::list<CStringItem> m_Strings;
    std::list<CCountItem> m_CollectionCounts;
};

}  // namespace Zephal::SkinEngine
