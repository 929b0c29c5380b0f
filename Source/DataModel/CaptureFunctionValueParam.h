#pragma once

#include "DataModel/BaseFunctionValueParam.h"
#include "DataModel/CaptureCurve.h"
#include "DataModel/CaptureParam.h"
#include "DataModel/CaptureSurface.h"

#include <array>
#include <tuple>
#include <utility>

namespace Zephal::DataModel::Objects {

// A read-only float parameter whose value is the function of a captured object (a curve or a
// surface) read at the values of Arity argument parameters, computed at every read; without all
// inputs it reads as its description's default. Its description is a copy of the function's value
// axis (a curve's y, a surface's z). Connecting an input announces nothing.
template <class TCaptured, int Arity>
class TCaptureFunctionValueParam : public CBaseFunctionValueParam
{
public:
    ~TCaptureFunctionValueParam() override { Disconnect(); }

    // Drops the function, then the arguments in order.
    void Disconnect() override
    {
        SetFunctionSource(nullptr);
        for (int index = 0; index < Arity; ++index)
            SetArgument(index, nullptr);
    }

    float Get() const override
    {
        if (m_Captured == nullptr)
            return m_Info.GetDefault();
        for (const IConstCaptureParam* argument : m_Arguments)
            if (argument == nullptr)
                return m_Info.GetDefault();
        return std::apply([this](auto*... arguments) { return m_Captured->Get().Evaluate(arguments->Get()...); },
                          m_Arguments);
    }

protected:
    TCaptureFunctionValueParam() = default;

    void SetFunctionSource(TCaptured* captured)
    {
        m_CapturedInput.Detach();
        FollowValueAxis(nullptr, nullptr);
        m_Captured = captured;
        if (m_Captured == nullptr)
            return;
        const auto& info = m_Captured->GetInfo();
        FollowValueAxis(&info, &GetValueAxis(info));
        m_CapturedInput.Attach(m_Captured);
    }

    void SetArgument(int index, IConstCaptureParam* argument)
    {
        m_Arguments[index] = argument;
        m_ArgumentInputs[index].Attach(argument);
    }

private:
    static const IConstParamInfo& GetValueAxis(const IConstCurveInfo& info) { return info.GetYInfo(); }
    static const IConstParamInfo& GetValueAxis(const IConstSurfaceInfo& info) { return info.GetZInfo(); }

    template <std::size_t... Index>
    std::array<CInput, Arity> MakeInputs(std::index_sequence<Index...>)
    {
        return {((void)Index, CInput(*this))...};
    }

    TCaptured* m_Captured = nullptr;
    std::array<IConstCaptureParam*, Arity> m_Arguments{};
    std::array<CInput, Arity> m_ArgumentInputs = MakeInputs(std::make_index_sequence<Arity>());
    CInput m_CapturedInput{*this};
};

}  // namespace Zephal::DataModel::Objects
