/*
 * Exercises naming on objects created by class id 74: setting, repeating and clearing a name, then
 * the field that Transfer reports for it. Each test deletes its own object with DeleteObjectNow.
 */
#include "Runtime/BaseClasses/NamedObject.h"

#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"

#include <gtest/gtest.h>

namespace {

struct FieldRecorder {
    std::vector<std::string> fields;
    // The non-const reference accepts just the name's string type, so a Transfer that passed a
    // field of some other type would not compile.
    void Transfer(NamedObjectString& value, const char* name, int flags) {
        fields.push_back(std::string(name) + " string " + std::to_string(flags) + " " + value.c_str());
    }
};

Object* MakeClip() { return Object::CreateByClassID(74, 0, kMemBaseObject, kCreateObjectDefault); }

}  // namespace

TEST(NamedObject, KeepsItsNameAndStartsEmpty) {
    StartObjectModel();
    Object* clip = MakeClip();
    EXPECT_STREQ("", clip->GetName());
    const char* const name = "A name too long for the short-string buffer";
    clip->SetNameFromString(name);
    EXPECT_STREQ(name, clip->GetName());
    // Setting an equal name must leave the returned pointer unchanged.
    const char* storage = clip->GetName();
    clip->SetName(name);
    EXPECT_EQ(storage, clip->GetName());
    clip->SetName(nullptr);
    EXPECT_STREQ("", clip->GetName());
    DeleteObjectNow(clip);
}

TEST(NamedObject, TransfersItsNameFirst) {
    StartObjectModel();
    NamedObject* clip = static_cast<NamedObject*>(MakeClip());
    clip->SetName("walk");
    FieldRecorder recorder;
    clip->Transfer(recorder);
    EXPECT_EQ((std::vector<std::string>{"m_Name string 1 walk"}), recorder.fields);
    DeleteObjectNow(clip);
}
