#pragma once

#include "DataModel/CaptureParam.h"
#include "SkinModel/SkinModel.h"

namespace Zephal::SkinEngine::Testing {

// A writable parameter that is also a disconnectable wrapper; counts its disconnections.
class CFakeParamWrapper : public DataModel::Objects::CCaptureParam, public virtual CParamKind::Wrapper
{
public:
    void Disconnect() override { ++m_Disconnects; }
    int GetDisconnects() const { return m_Disconnects; }

private:
    int m_Disconnects = 0;
};

// A writable parameter seen as a cross-thread proxy; counts the updates it was asked to publish.
class CFakeParamProxy : public DataModel::Objects::CCaptureParam, public virtual CParamKind::Proxy
{
public:
    void UpdateValue() override { ++m_Updates; }
    int GetUpdates() const { return m_Updates; }

private:
    int m_Updates = 0;
};

// A collection with a plain count and its count-changed event.
class CFakeCollection : public virtual DataModel::ICollection
{
public:
    int GetCount() const override { return m_Count; }
    void SetCount(int count) override
    {
        if (count == m_Count)
            return;
        m_Count = count;
        ++m_Sets;
        m_CountChanged.Notify();
    }
    void Disconnect() override { ++m_Disconnects; }
    Core::TArgEventProvider<int>& GetCountChangingEventProvider() override { return m_CountChanging; }
    Core::CEventProvider& GetCountChangedEventProvider() override { return m_CountChanged; }
    int GetSets() const { return m_Sets; }
    int GetDisconnects() const { return m_Disconnects; }

private:
    int m_Count = 0;
    int m_Sets = 0;
    int m_Disconnects = 0;
    Core::TArgEventProvider<int> m_CountChanging;
    Core::CEventProvider m_CountChanged;
};

// A link that records what the model asks of it.
class CFakeLink : public virtual DataModel::IDisconnectAndPause
{
public:
    void Disconnect() override { ++m_Disconnects; }
    void SetPaused(bool paused) override { (paused ? m_Pauses : m_Resumes)++; }
    int m_Disconnects = 0;
    int m_Pauses = 0;
    int m_Resumes = 0;
};

}  // namespace Zephal::SkinEngine::Testing
