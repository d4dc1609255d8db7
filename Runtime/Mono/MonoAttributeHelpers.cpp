/*
 * Finds the static script methods that carry a given attribute and calls them. The search walks
 * the type definitions of each loaded assembly, class by class and method by method, and keeps a
 * method only when its signature fits. The call gathers the complete list first and then invokes
 * the methods one after another with the same arguments.
 */
#include "Runtime/Mono/MonoAttributeHelpers.h"

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cstdio>

namespace {

// Number of the TypeDef table in CLI metadata. A row of it combined with MONO_TOKEN_TYPE_DEF is
// the token of a class.
const int kTypeDefinitionTable = 2;

// `format` must hold exactly one %s, which takes the attribute's class name. Text beyond 511
// characters is cut off.
void ReportAttributedMethod(const char* format, MonoClass* attributeClass) {
    char message[512];
    std::snprintf(message, sizeof(message), format, mono_class_get_name(attributeClass));
    ErrorString(message);
}

// Whether a method carrying the attribute may be called; reports why not.
bool QualifiesForCall(MonoMethodSignature* signature, MonoClass* attributeClass, MonoMethod* signatureMethod) {
    // The later call passes no instance, so only a static method can be invoked.
    if (mono_signature_is_instance(signature)) {
        ReportAttributedMethod("OrvexException: An [%s] attributed method is not static", attributeClass);
        return false;
    }
    const char* countMismatch = "OrvexException: An [%s] attributed method parameter count do not match signature";
    if (signatureMethod == nullptr) {
        if (mono_signature_get_param_count(signature) != 0) {
            ReportAttributedMethod(countMismatch, attributeClass);
            return false;
        }
        return true;
    }
    MonoMethodSignature* wanted = mono_method_signature(signatureMethod);
    // The count is compared first so that a wrong count gets its own message; the full comparison
    // then finds differing types.
    if (mono_signature_get_param_count(signature) != mono_signature_get_param_count(wanted)) {
        ReportAttributedMethod(countMismatch, attributeClass);
        return false;
    }
    if (!mono_metadata_signature_equal(signature, wanted)) {
        ReportAttributedMethod("OrvexException: An [%s] attributed method parameters do not match signature",
                               attributeClass);
        return false;
    }
    return true;
}

}  // namespace

void FindAttributedStaticMethods(MonoClass* attributeClass, MonoMethod* signatureMethod,
                                 std::vector<MonoMethod*>& out) {
    MonoManager& manager = GetMonoManager();
    for (int i = 0; i < manager.GetAssemblyCount(); ++i) {
        MonoAssembly* assembly = manager.GetAssemblyAt(i);
        if (assembly == nullptr) {
            continue;
        }
        MonoImage* image = mono_assembly_get_image(assembly);
        int rows = mono_image_get_table_rows(image, kTypeDefinitionTable);
        // Row 1 is the module type.
        for (int row = 2; row <= rows; ++row) {
            MonoClass* klass = mono_class_get(image, MONO_TOKEN_TYPE_DEF | row);
            if (klass == nullptr) {
                continue;
            }
            // Mono keeps its position in the iterator, which has to start as null for each class.
            void* iterator = nullptr;
            while (MonoMethod* method = mono_class_get_methods(klass, &iterator)) {
                MonoMethodSignature* signature = mono_method_signature(method);
                MonoCustomAttrInfo* attributes = signature != nullptr ? mono_custom_attrs_from_method(method) : nullptr;
                if (attributes == nullptr) {
                    continue;
                }
                if (mono_custom_attrs_has_attr(attributes, attributeClass) &&
                    QualifiesForCall(signature, attributeClass, signatureMethod)) {
                    out.push_back(method);
                }
                mono_custom_attrs_free(attributes);
            }
        }
    }
}

void CallAttributedStaticMethods(MonoClass* attributeClass, void** arguments, MonoMethod* signatureMethod) {
    std::vector<MonoMethod*> methods;
    // The list is complete before the first call, so no script code runs in the middle of the
    // table walk.
    FindAttributedStaticMethods(attributeClass, signatureMethod, methods);
    for (MonoMethod* method : methods) {
        MonoObject* exception = nullptr;
        CallMethodCatchException(method, arguments, &exception);
    }
}
