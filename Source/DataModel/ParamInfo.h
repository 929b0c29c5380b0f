#pragma once

#include "Core/Ownership.h"
#include "DataModel/ObjectInfo.h"
#include "DataModel/ParamValueToText.h"

#include <memory>

namespace Zephal::DataModel::Objects {

// Kind codes of a parameter.
enum EParamType
{
    kParamBoolean = 0,
    kParamInteger = 1,  // enumerations are integers with value texts
    kParamReal = 2,
    kParamTrigger = 3,  // a second two-state kind, used for reset commands
};

// What a float parameter is: kind, name, unit, comment, range, default and value text. Its
// GetDescription is the comment. Texts may be null.
class IConstParamInfo : public virtual IConstObjectInfo
{
public:
    virtual int GetType() const = 0;
    virtual const char* GetUnit() const = 0;
    virtual IParamValueToText* GetValueToText() const = 0;
    virtual float GetMin() const = 0;
    virtual float GetDefault() const = 0;
    virtual float GetMax() const = 0;
};

class IParamInfo : public virtual IConstParamInfo, public virtual IObjectInfo
{
public:
    virtual void SetType(int type) = 0;
    void SetName(const char* name) override = 0;
    virtual void SetUnit(const char* unit) = 0;
    virtual void SetComment(const char* comment) = 0;
    virtual void SetMin(float min) = 0;
    virtual void SetDefault(float value) = 0;
    virtual void SetMax(float max) = 0;
    // Installs a formatter; owned == 1 makes the description delete it.
    virtual void SetValueToText(IParamValueToText* formatter, int owned) = 0;
    virtual void CopyFrom(const IConstParamInfo& source) = 0;
};

// The parameter description. Texts announce every time they are set, numbers and the kind only
// when they change (a NaN on either side changes nothing), CopyFrom once after all fields.
class CParamInfo : public virtual IParamInfo
{
public:
    // The description used wherever a neutral one is needed: real, [0, 0], empty texts.
    CParamInfo();
    // A null formatter installs an owned "{value}" formatter with the kind's number format.
    CParamInfo(int type, float min, float max, float defaultValue, const char* name, const char* unit,
               const char* comment, IParamValueToText* valueToText, int owned);
    CParamInfo(const CParamInfo& other);
    explicit CParamInfo(const IConstParamInfo& other);
    CParamInfo& operator=(const CParamInfo& other);
    CParamInfo& operator=(const IConstParamInfo& other);

    const char* GetName() const override { return m_Name.get(); }
    const char* GetDescription() const override { return m_Comment.get(); }
    Core::IEventProvider& GetChangedEvent() const override { return m_ChangedEvent; }
    int GetType() const override { return m_Type; }
    const char* GetUnit() const override { return m_Unit.get(); }
    IParamValueToText* GetValueToText() const override { return m_ValueToText.Get(); }
    float GetMin() const override { return m_Min; }
    float GetDefault() const override { return m_Default; }
    float GetMax() const override { return m_Max; }

    void SetType(int type) override;
    void SetName(const char* name) override;
    void SetDescription(const char* comment) override { SetComment(comment); }
    void SetUnit(const char* unit) override;
    void SetComment(const char* comment) override;
    void SetMin(float min) override { SetNumber(m_Min, min); }
    void SetDefault(float value) override { SetNumber(m_Default, value); }
    void SetMax(float max) override { SetNumber(m_Max, max); }
    void SetValueToText(IParamValueToText* formatter, int owned) override;
    void CopyFrom(const IConstParamInfo& source) override;

    // The number format the kind's default formatter uses.
    static const char* DefaultFormatOf(int type);

private:
    void SetNumber(float& field, float value);

    int m_Type;
    std::unique_ptr<char[]> m_Name;
    std::unique_ptr<char[]> m_Unit;
    std::unique_ptr<char[]> m_Comment;
    float m_Min;
    float m_Max;
    float m_Default;
    Core::TOwnership<IParamValueToText> m_ValueToText;
    mutable Core::CEventProvider m_ChangedEvent;
};

}  // namespace Zephal::DataModel::Objects
