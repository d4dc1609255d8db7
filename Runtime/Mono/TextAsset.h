#pragma once

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Serialize/SerializeUtility.h"

#include <string>

// An asset that holds a text or any bytes, read by scripts as text or bytes; also the base
// of the script asset.
class TextAsset : public NamedObject {
public:
    TextAsset(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 49; }
    static void RegisterClass();

    void WakeAfterLoad(int mode) override { (void)mode; }
    DECLARE_OBJECT_SERIALIZE()

    // Stores the text; unless keepUnchanged, a text that is not valid UTF-8 keeps only its
    // bytes 0 to 126, so that scripts can always read it as a string.
    virtual bool SetScriptText(const std::string& text, bool keepUnchanged);
    virtual bool SetScript(const std::string& text) { return SetScriptText(text, false); }
    virtual const std::string& GetScriptClassName() const;

    const std::string& GetScriptText() const { return m_Script; }
    const std::string& GetPathName() const { return m_PathName; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        NamedObject::Transfer(transfer);
        transfer.Transfer(m_Script, "m_Script", 1);
        transfer.Transfer(m_PathName, "m_PathName", 1);
    }

protected:
    std::string m_PathName;
    std::string m_Script;
};
