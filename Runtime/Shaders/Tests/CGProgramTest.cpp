/*
 * Checks that CGProgram is registered under class ID 109 with the text asset class, 49, as its
 * base, and that its script text, path and lookup name behave as expected through reading, a path
 * change and writing.
 */
#include "Runtime/Shaders/CGProgram.h"

#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/BaseClasses/Tests/TransferHarness.h"

#include <gtest/gtest.h>

using transfertest::StoredNode;

TEST(CGProgramTest, IsRegisteredAsATextAsset) {
    StartObjectModel();
    EXPECT_EQ(109, Object::StringToClassID("CGProgram"));
    EXPECT_EQ(49, Object::GetSuperClassID(109));
    Object* made = Object::CreateByClassID(109, 0, kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(109, made->GetClassID());
    DeleteObjectNow(made);
}

TEST(CGProgramTest, LookupNameIsTheFileNameOnceThePathIsSet) {
    StartObjectModel();
    CGProgram* program = CreateObjectAtRuntime<CGProgram>();
    StoredNode stored("Base", "CGProgram");
    stored.Add("m_Name", "string", 1).text = "Skin";
    stored.Add("m_Script", "string", 1).text = "void main() {}";
    stored.Add("m_PathName", "string", 1).text = "Assets/Skin.cg";
    transfertest::Read(*program, stored);
    // Reading a stored m_PathName does not set the lookup name. It stays empty until
    // SetProgramPath, which takes the part after the last slash.
    EXPECT_EQ("", program->GetScriptClassName());
    EXPECT_EQ("void main() {}", program->GetScriptText());

    program->SetProgramPath("Assets/Shaders/Skin.cginc");
    EXPECT_EQ("Skin.cginc", program->GetScriptClassName());
    EXPECT_EQ("Assets/Shaders/Skin.cginc", program->GetProgramPath());

    StoredNode written = transfertest::Write(*program, "CGProgram");
    // The lookup name is not among the written fields, so it has to be derived again after a load.
    EXPECT_EQ((std::vector<std::string>{"m_Name string 1", "m_Script string 1", "m_PathName string 1"}),
              transfertest::Describe(written));
    DeleteObjectNow(program);
}
