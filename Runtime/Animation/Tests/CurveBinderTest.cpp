/*
 * Checks how animation curves get bound to their targets, from the bare hash and a single
 * attribute up to whole clips played on a small object tree. The fixture builds a root with one
 * child, and each test adds clips, components or scripts to it. Some tests hand an attribute
 * straight to CurveBinder, others call RebuildBindings and compare the bound curves with each
 * state's curve table, and the rest call Sample and read the animated values back. A state's table
 * runs parallel to the list of bound curves, so the tests compare the two by index.
 */
#include "Runtime/Animation/CurveBinder.h"

#include "Runtime/Animation/Tests/AnimatedTargets.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Shaders/ShaderPropertyName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The initializer runs during static initialization, so the target classes are registered before
// gtest starts a test that adds one of them.
const bool kCurveBinderTargetsRegistered = RegisterAnimatedTargets();
const int kMeshRendererClassID = 23;

class CurveBinderTest : public AnimatedTargetScene {
protected:
    // The base scene has to be up before a game object can be made. AnimationTestScene's TearDown
    // destroys the objects whose ids are in animatedObjects, so the root is entered there by id
    // and the two raw pointers are good for one test only.
    void SetUp() override {
        AnimatedTargetScene::SetUp();
        GameObject* top = MakeGameObject("Root");
        animatedObjects.push_back(top->GetInstanceID());
        root = &TransformOf(*top);
        child = &Child(*root, "Child");
    }
    // Puts the Animation on the root, so that the path "" in a clip means the root and "Child" its
    // child. Components and scripts that a clip animates can be added before or after this call,
    // as long as they exist when the bindings are built. The state list is built after the clips
    // are attached, which lets a test call GetState before the first sampling.
    Animation& AnimatedRoot(std::initializer_list<AnimationClip*> attached) {
        std::string error;
        Animation& animation = *static_cast<Animation*>(AddComponent(root->GetGameObject(), 111, nullptr, &error));
        EXPECT_EQ("", error);
        for (AnimationClip* clip : attached) animation.GetClips().push_back(PPtr<AnimationClip>(clip));
        animation.BuildStateList();
        return animation;
    }
    // Skips the path lookup and the curve tables: the caller supplies the component, and the
    // result describes that one attribute.
    bool Bind(int classID, Component& component, const char* attribute, CurveBinding& bound) {
        return CurveBinder::Get().BindProperty(classID, component, attribute, bound);
    }

    Transform* root = nullptr;
    Transform* child = nullptr;
};

// The long string reaches the folding step, which short names do not. After "abcdefg" the raw
// value is 0x6789ABC7; its top digit 6 is xored in as 0x60 and then cleared, which leaves
// 0x789ABA7. The last three letters fold in the same way and give 0xABAA66A.
TEST_F(CurveBinderTest, CurveIDHashIsTheElfHashOfPathAndAttributeWithTheClass) {
    EXPECT_EQ(0u, CurveBinder::ElfHash(""));
    EXPECT_EQ(0x61u, CurveBinder::ElfHash("a"));
    // Bits above 28 fold back into the low bits.
    EXPECT_EQ(0xABAA66Au, CurveBinder::ElfHash("abcdefghij"));
    // The class ID is xored in as a plain number. With empty strings both hashes are 0, so class 0
    // gives 0 and class 1 gives 1, and the two are moved to 2.
    EXPECT_EQ((CurveBinder::ElfHash("Child") ^ CurveBinder::ElfHash("m_LocalPosition") ^ 4u),
              CurveBinder::HashCurveID("Child", "m_LocalPosition", 4));
    // 0 and 1 are the set's markers.
    EXPECT_EQ(2u, CurveBinder::HashCurveID("", "", 0));
    EXPECT_EQ(2u, CurveBinder::HashCurveID("", "", 1));
}

// Both clips name the same path, attribute and class, so they hash alike and share index 0. Each
// state's table still points at its own clip's curve, which is what lets the two be blended into
// one target.
TEST_F(CurveBinderTest, TwoClipsOnOneRotationShareOneBoundCurve) {
    AnimationClip* a = EmptyClip("A");
    AddRotation(*a, "Child", Quaternionf(0, 0, 0, 1));
    AnimationClip* b = EmptyClip("B");
    AddRotation(*b, "Child", Quaternionf(0, 1, 0, 0));
    Animation& animation = AnimatedRoot({a, b});
    animation.RebuildBindings();
    ASSERT_EQ(1u, animation.GetBoundCurves().size());
    EXPECT_EQ(CurveBinder::kBindLocalRotation, animation.GetBoundCurves()[0].type);
    EXPECT_EQ(child, animation.GetBoundCurves()[0].targetComponent);
    EXPECT_EQ(&a->GetRotationCurves()[0].curve, animation.GetState("A")->GetCurveTable()[0].Rotation());
    EXPECT_EQ(&b->GetRotationCurves()[0].curve, animation.GetState("B")->GetCurveTable()[0].Rotation());
    // The hash is kept in the clip's record.
    EXPECT_EQ(static_cast<int>(CurveBinder::HashCurveID("Child", "m_LocalRotation", 4)), a->GetRotationCurves()[0].hash);
    EXPECT_EQ(2, animation.GetTransformChannelMask());
    ASSERT_EQ(1u, animation.GetAnimatedTransforms().size());
    EXPECT_EQ(child, animation.GetAnimatedTransforms()[0]);
}

// Four curves go in and the first two find no transform. The clip's curves 2 and 3 therefore
// become table entries 0 and 1, and the bound curves move up with them, so an index in the table
// is not an index in the clip.
TEST_F(CurveBinderTest, AMissingPathIsDroppedWithoutAGap) {
    AnimationClip* clip = EmptyClip("A");
    AddPosition(*clip, "Nobody", Vector3f(1, 0, 0));
    AddPosition(*clip, "Child/Nobody", Vector3f(1, 0, 0));
    AddPosition(*clip, "Child", Vector3f(2, 0, 0));
    AddPosition(*clip, "", Vector3f(3, 0, 0));
    Animation& animation = AnimatedRoot({clip});
    animation.RebuildBindings();
    ASSERT_EQ(2u, animation.GetBoundCurves().size());
    EXPECT_EQ(child, animation.GetBoundCurves()[0].targetComponent);
    EXPECT_EQ(root, animation.GetBoundCurves()[1].targetComponent);
    const AnimationState::CurveTable& table = animation.GetState("A")->GetCurveTable();
    ASSERT_EQ(2u, table.size());
    EXPECT_EQ(&clip->GetPositionCurves()[2].curve, table[0].Vector3());
    EXPECT_EQ(&clip->GetPositionCurves()[3].curve, table[1].Vector3());
    // The root is animated itself, so its child is not a top transform of its own.
    ASSERT_EQ(1u, animation.GetAnimatedTransforms().size());
    EXPECT_EQ(root, animation.GetAnimatedTransforms()[0]);
}

// One attribute string and the parts it should be split into. When binds is false the remaining
// fields are fillers that the test does not look at.
struct MaterialCase {
    const char* attribute;
    bool binds;
    uint32_t type;
    int component;
    int materialIndex;
    const char* property;
};

// "[1]._Color.g" splits into material 1, property _Color and component 1; without a bracket the
// material is 0. Scale x and y are components 0 and 1, offset x and y are 2 and 3. The index
// 4294967297 is 2^32 + 1 and would pass for material 1 if it were cut to 32 bits. The child's
// Transform serves as the component, so no renderer is needed here.
TEST_F(CurveBinderTest, MaterialAttributesChooseTypeComponentAndMaterial) {
    const MaterialCase cases[] = {
        {"[1]._Color.g", true, CurveBinder::kBindMaterialColor, 1, 1, "_Color"},
        {"_MainTex.offset.y", true, CurveBinder::kBindMaterialScaleOffset, 3, 0, "_MainTex"},
        {"_MainTex.offset.x", true, CurveBinder::kBindMaterialScaleOffset, 2, 0, "_MainTex"},
        {"_MainTex.scale.x", true, CurveBinder::kBindMaterialScaleOffset, 0, 0, "_MainTex"},
        {"_MainTex.scale.y", true, CurveBinder::kBindMaterialScaleOffset, 1, 0, "_MainTex"},
        {"_MainTex.rotation", true, CurveBinder::kBindMaterialTextureRotation, 0, 0, "_MainTex"},
        {"_Color.r", true, CurveBinder::kBindMaterialColor, 0, 0, "_Color"},
        {"_Color.a", true, CurveBinder::kBindMaterialColor, 3, 0, "_Color"},
        {"_Vector.z", true, CurveBinder::kBindMaterialColor, 2, 0, "_Vector"},
        {"_Shininess", true, CurveBinder::kBindMaterialFloat, 0, 0, "_Shininess"},
        {"[12]._Shininess", true, CurveBinder::kBindMaterialFloat, 0, 12, "_Shininess"},
        {"[1]_Color", false, 0, 0, 0, ""},
        {"_Color.q", false, 0, 0, 0, ""},
        // Only a non-negative index that fits an int binds.
        {"[-1]._Color.r", false, 0, 0, 0, ""},
        {"[4294967297]._Color.r", false, 0, 0, 0, ""},
        {"[]._Color.r", false, 0, 0, 0, ""},
    };
    for (const MaterialCase& c : cases) {
        SCOPED_TRACE(c.attribute);
        CurveBinding bound;
        ASSERT_EQ(c.binds, Bind(CurveBinder::kMaterialCurveClassID, *child, c.attribute, bound));
        if (!c.binds) continue;
        // The type packs the kind of binding, the component and the property name into one number,
        // so each part is taken out before it is compared. Of the property name 24 bits are kept,
        // hence the mask on the expected value.
        EXPECT_EQ(c.type, bound.type & CurveBinder::kTypeMask);
        EXPECT_EQ(c.component, CurveBinder::ComponentOf(bound.type));
        EXPECT_EQ(c.materialIndex, bound.material);
        EXPECT_EQ(Lumeloom::ShaderPropertyName::Create(c.property) & 0xFFFFFF, CurveBinder::PropertyNameOf(bound.type));
    }
}

// The target of a binding is the address of the member inside the component itself, so a sampled
// value can be written without another lookup. Fields of other types and unknown names are
// refused, and the test does not read the binding after a refusal.
TEST_F(CurveBinderTest, FieldsBindByTheirStoredType) {
    AnimatedFields& fields = Add<AnimatedFields>(*child);
    CurveBinding bound;
    ASSERT_TRUE(Bind(AnimatedFields::GetClassIDStatic(), fields, "m_Speed", bound));
    EXPECT_EQ(CurveBinder::kBindFloat, bound.type);
    EXPECT_EQ(static_cast<void*>(&fields.speed), bound.target);
    ASSERT_TRUE(Bind(AnimatedFields::GetClassIDStatic(), fields, "m_On", bound));
    EXPECT_EQ(CurveBinder::kBindBool, bound.type);
    EXPECT_EQ(static_cast<void*>(&fields.on), bound.target);
    // A byte binds as a bool only when it is marked as one.
    ASSERT_TRUE(Bind(AnimatedFields::GetClassIDStatic(), fields, "m_CheckBox", bound));
    EXPECT_EQ(CurveBinder::kBindBool, bound.type);
    EXPECT_EQ(static_cast<void*>(&fields.checkBox), bound.target);
    EXPECT_FALSE(Bind(AnimatedFields::GetClassIDStatic(), fields, "m_PlainByte", bound));
    EXPECT_FALSE(Bind(AnimatedFields::GetClassIDStatic(), fields, "m_Count", bound));
    EXPECT_FALSE(Bind(AnimatedFields::GetClassIDStatic(), fields, "m_Missing", bound));
}

// Five curves are added but "number" and "missing" do not bind, which leaves three in the clip's
// order. One member of a struct, v3.y, binds as a float of its own. The value 0.75 arrives
// unchanged in the floats and as 1 in the bool.
TEST_F(CurveBinderTest, ScriptFieldsBindInsideTheScriptObject) {
    MonoBehaviour& behaviour = *AddScript(child->GetGameObject(), "AllFields");
    MonoObject* instance = behaviour.GetInstance();
    ASSERT_NE(nullptr, instance);
    AnimationClip* clip = EmptyClip("A");
    for (const char* attribute : {"ratio", "v3.y", "flag", "number", "missing"}) {
        AddFloat(*clip, "Child", CurveBinder::kScriptClassID, attribute, 0.75f);
        // The class ID alone does not tell which script is meant, so the curve that was just
        // appended also gets the script.
        clip->GetFloatCurves().back().script = behaviour.GetScript();
    }
    Animation& animation = AnimatedRoot({clip});
    Enable(animation, "A", 1.0f);
    animation.Sample();
    ASSERT_EQ(3u, animation.GetBoundCurves().size());
    EXPECT_EQ(CurveBinder::kBindFloat, animation.GetBoundCurves()[0].type);
    EXPECT_EQ(CurveBinder::kBindFloat, animation.GetBoundCurves()[1].type);
    EXPECT_EQ(CurveBinder::kBindBool, animation.GetBoundCurves()[2].type);
    MonoClass* klass = mono_object_get_class(instance);
    float ratio = 0.0f;
    mono_field_get_value(instance, mono_class_get_field_from_name(klass, "ratio"), &ratio);
    EXPECT_FLOAT_EQ(0.75f, ratio);
    Vector3f v3;
    mono_field_get_value(instance, mono_class_get_field_from_name(klass, "v3"), &v3);
    EXPECT_FLOAT_EQ(0.75f, v3.y);
    uint8_t flag = 0;
    mono_field_get_value(instance, mono_class_get_field_from_name(klass, "flag"), &flag);
    EXPECT_EQ(1, flag);
}

// The curves name the common base class, while the objects carry two different classes derived
// from it. Each component has to be bound by its own layout; the check on padding catches a write
// that lands there in place of the sibling's speed.
TEST_F(CurveBinderTest, SiblingClassesBindThroughTheirOwnTrees) {
    AnimatedFields& fields = Add<AnimatedFields>(*root);
    AnimatedSibling& sibling = Add<AnimatedSibling>(*child);
    AnimationClip* clip = EmptyClip("A");
    AddFloat(*clip, "", AnimatedBase::GetClassIDStatic(), "m_Speed", 2.0f);
    AddFloat(*clip, "Child", AnimatedBase::GetClassIDStatic(), "m_Speed", 5.0f);
    Animation& animation = AnimatedRoot({clip});
    Enable(animation, "A", 1.0f);
    animation.Sample();
    EXPECT_FLOAT_EQ(2.0f, fields.speed);
    EXPECT_FLOAT_EQ(5.0f, sibling.speed);
    EXPECT_EQ(0.0, sibling.padding);
}

// Destroying the renderer empties the whole list of bound curves at once, so no pointer to the
// dead component is left, and only marks the rebuild as due. The next Sample does the rebuild: the
// position curve is bound again and the material curve finds no target.
TEST_F(CurveBinderTest, DestroyingABoundRendererRebindsAtTheNextSampling) {
    std::string error;
    Component* renderer = AddComponent(child->GetGameObject(), kMeshRendererClassID, nullptr, &error);
    ASSERT_NE(nullptr, renderer);
    AnimationClip* clip = EmptyClip("A");
    AddFloat(*clip, "Child", CurveBinder::kMaterialCurveClassID, "_Color.r", 1.0f);
    AddPosition(*clip, "Child", Vector3f(1, 2, 3));
    Animation& animation = AnimatedRoot({clip});
    Enable(animation, "A", 1.0f);
    animation.Sample();
    ASSERT_EQ(2u, animation.GetBoundCurves().size());
    EXPECT_EQ(1u, animation.GetMaterialBindings().size());
    EXPECT_EQ(0, animation.GetDirtyFlags() & Animation::kRebindDirty);
    DestroyObjectWithChecks(renderer);
    EXPECT_TRUE(animation.GetBoundCurves().empty());
    EXPECT_NE(0, animation.GetDirtyFlags() & Animation::kRebindDirty);
    animation.Sample();
    EXPECT_EQ(1u, animation.GetBoundCurves().size());
    EXPECT_TRUE(animation.GetMaterialBindings().empty());
}

// State B still animates "Other", so both curves stay bound. State A keeps an entry at index 1 to
// stay in step with the list, but its curve is null. The mixing transform is added before the
// rebuild because the tables are filled there.
TEST_F(CurveBinderTest, AMixingTransformNarrowsOnlyItsOwnState) {
    Transform& other = Child(*root, "Other");
    AnimationClip* a = EmptyClip("A");
    AddPosition(*a, "Child", Vector3f(1, 0, 0));
    AddPosition(*a, "Other", Vector3f(1, 0, 0));
    AnimationClip* b = EmptyClip("B");
    AddPosition(*b, "Child", Vector3f(2, 0, 0));
    AddPosition(*b, "Other", Vector3f(2, 0, 0));
    Animation& animation = AnimatedRoot({a, b});
    animation.GetState("A")->AddMixingTransform(*child, false);
    animation.RebuildBindings();
    ASSERT_EQ(2u, animation.GetBoundCurves().size());
    const AnimationState::CurveTable& tableA = animation.GetState("A")->GetCurveTable();
    const AnimationState::CurveTable& tableB = animation.GetState("B")->GetCurveTable();
    EXPECT_NE(nullptr, tableA[0].curve);
    EXPECT_EQ(nullptr, tableA[1].curve);
    EXPECT_NE(nullptr, tableB[0].curve);
    EXPECT_NE(nullptr, tableB[1].curve);
    EXPECT_EQ(&other, animation.GetBoundCurves()[1].targetComponent);
}

}  // namespace
