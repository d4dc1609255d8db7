#include "Runtime/Mono/MonoUtility.h"

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"

#include <mono/utils/mono-publib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const int kMessageBufferSize = 5120;
const int kFastStringLength = 256;

MonoString* EmptyManagedString() { return mono_string_empty(mono_domain_get()); }

}  // namespace

std::string ConvertManagedString(MonoString* text) {
    if (text == nullptr) {
        return std::string();
    }
    int length = mono_string_length(text);
    const mono_unichar2* units = mono_string_chars(text);
    if (length <= kFastStringLength) {
        char buffer[kFastStringLength];
        bool ascii = true;
        for (int i = 0; i < length && ascii; ++i) {
            ascii = units[i] < 128;
            buffer[i] = static_cast<char>(units[i]);
        }
        if (ascii) {
            return std::string(buffer, length);
        }
    }
    char* utf8 = mono_string_to_utf8(text);
    if (utf8 == nullptr) {
        return std::string();
    }
    std::string result(utf8);
    mono_free(utf8);
    return result;
}

MonoString* NewManagedString(const char* text) {
    MonoString* result = text != nullptr ? mono_string_new_wrapper(text) : nullptr;
    return result != nullptr ? result : EmptyManagedString();
}

MonoString* NewManagedString(const std::string& text) { return NewManagedString(text.c_str()); }

MonoString* NewManagedStringFromUTF16(const mono_unichar2* text) {
    MonoString* result = text != nullptr ? mono_string_from_utf16(const_cast<mono_unichar2*>(text)) : nullptr;
    return result != nullptr ? result : EmptyManagedString();
}

MonoString* NewManagedStringFromBytes(const char* bytes, int length) {
    std::string terminated(bytes, bytes + (length > 0 ? length : 0));
    return NewManagedString(terminated.c_str());
}

MonoString* FormatManagedString(const char* format, ...) {
    char buffer[kMessageBufferSize];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof(buffer), format, arguments);
    va_end(arguments);
    return mono_string_new_wrapper(buffer);
}

std::string ManagedObjectToString(MonoObject* object) {
    if (object == nullptr || mono_type_get_type(mono_class_get_type(mono_object_get_class(object))) != MONO_TYPE_STRING) {
        return std::string();
    }
    return ConvertManagedString(reinterpret_cast<MonoString*>(object));
}

std::string ExceptionToString(MonoObject* exception) {
    if (exception == nullptr) {
        return std::string();
    }
    MonoMethod* method = mono_class_get_method_from_name(mono_get_exception_class(), "ToString", 0);
    if (method == nullptr) {
        return std::string();
    }
    MonoObject* thrown = nullptr;
    MonoObject* result = mono_runtime_invoke(method, exception, nullptr, &thrown);
    if (result == nullptr || thrown != nullptr) {
        return std::string();
    }
    return ConvertManagedString(reinterpret_cast<MonoString*>(result));
}

MonoArray* StringVectorToManagedArray(const std::vector<const char*>& texts) {
    MonoArray* array = mono_array_new(mono_domain_get(), mono_get_string_class(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        mono_array_setref(array, i, NewManagedString(texts[i]));
    }
    return array;
}

void ManagedStringArrayToVector(MonoArray* array, std::vector<std::string>& out) {
    int length = ManagedArrayLengthOrZero(array);
    out.resize(length);
    for (int i = 0; i < length; ++i) {
        out[i] = ConvertManagedString(mono_array_get(array, MonoString*, i));
    }
}

int ManagedArrayLength(MonoArray* array) { return static_cast<int>(mono_array_length(array)); }

int ManagedArrayLengthOrZero(MonoArray* array) { return array != nullptr ? ManagedArrayLength(array) : 0; }

namespace {

// The runtime's array header: object header (vtable, sync), bounds, then the length.
struct ManagedArrayHeader {
    void* vtable;
    void* synchronisation;
    void* bounds;
    uintptr_t length;
};

// The runtime's bounds of one dimension (32-bit sizes, as the runtime is built here).
struct ManagedArrayBound {
    uint32_t length;
    int32_t lowerBound;
};

}  // namespace

int ManagedArrayDimensionLength(MonoArray* array, int dimension) {
    const int rank = mono_class_get_rank(mono_object_get_class(reinterpret_cast<MonoObject*>(array)));
    if (dimension < 0 || dimension >= rank) return -1;
    // One-dimensional arrays keep no bounds, only their length.
    const ManagedArrayHeader* header = reinterpret_cast<const ManagedArrayHeader*>(array);
    if (header->bounds == nullptr) return static_cast<int>(header->length);
    return static_cast<int>(static_cast<const ManagedArrayBound*>(header->bounds)[dimension].length);
}

void SetManagedArrayLength(MonoArray* array, int length) {
    reinterpret_cast<ManagedArrayHeader*>(array)->length = static_cast<uintptr_t>(length);
}

MonoArray* NewManagedArray(MonoClass* elementClass, int length) {
    return mono_array_new(mono_domain_get(), elementClass, length);
}

MonoArray* NewManagedArray2D(int length0, int length1, MonoClass* elementClass) {
    uintptr_t lengths[2] = {static_cast<uintptr_t>(length0), static_cast<uintptr_t>(length1)};
    return mono_array_new_full(mono_domain_get(), mono_array_class_get(elementClass, 2), lengths, nullptr);
}

MonoArray* NewManagedArray3D(int length0, int length1, int length2, MonoClass* elementClass) {
    uintptr_t lengths[3] = {static_cast<uintptr_t>(length0), static_cast<uintptr_t>(length1),
                            static_cast<uintptr_t>(length2)};
    return mono_array_new_full(mono_domain_get(), mono_array_class_get(elementClass, 3), lengths, nullptr);
}

bool ManagedBoolValue(MonoObject* object) {
    if (object == nullptr || mono_object_get_class(object) != mono_get_boolean_class()) {
        return false;
    }
    return *static_cast<mono_bool*>(mono_object_unbox(object)) != 0;
}

int ManagedIntValue(MonoObject* object) {
    if (object == nullptr || mono_object_get_class(object) != mono_get_int32_class()) {
        return -1;
    }
    return *static_cast<int32_t*>(mono_object_unbox(object));
}

MonoClass* ClassFromReflectionType(MonoReflectionType* type) {
    return type != nullptr ? mono_class_from_mono_type(mono_reflection_type_get_type(type)) : nullptr;
}

bool ScriptingClassIsSubclassOf(MonoClass* klass, MonoClass* baseClass) {
    return klass != nullptr && baseClass != nullptr && mono_class_is_subclass_of(klass, baseClass, true);
}

std::string GetClassName(MonoClass* klass) { return mono_class_get_name(klass); }

std::string GetClassNamespace(MonoClass* klass) { return mono_class_get_namespace(klass); }

MonoClass* GetParentClass(MonoClass* klass) { return mono_class_get_parent(klass); }

bool IsNativeEngineClass(MonoClass* klass) {
    MonoManager* manager = GetMonoManagerPtr();
    if (manager == nullptr || klass == nullptr || mono_class_get_image(klass) != manager->GetEngineImage()) {
        return false;
    }
    MonoClass* behaviour = manager->GetCommonClasses().monoBehaviour;
    return behaviour == nullptr || !mono_class_is_subclass_of(klass, behaviour, false);
}

MonoClass* ClassFromCorlib(const char* nameSpace, const char* className) {
    return mono_class_from_name(mono_get_corlib(), nameSpace, className);
}

namespace {

struct AssemblyClassSearch {
    const char* nameSpace;
    const char* className;
    MonoClass* found;
};

void SearchAssemblyForClass(void* assembly, void* userData) {
    AssemblyClassSearch* search = static_cast<AssemblyClassSearch*>(userData);
    MonoImage* image = mono_assembly_get_image(static_cast<MonoAssembly*>(assembly));
    MonoClass* klass = image != nullptr ? mono_class_from_name(image, search->nameSpace, search->className) : nullptr;
    if (klass != nullptr) {
        search->found = klass;
    }
}

}  // namespace

MonoClass* FindClassInAnyAssembly(const char* nameSpace, const char* className) {
    AssemblyClassSearch search = {nameSpace, className, nullptr};
    mono_assembly_foreach(SearchAssemblyForClass, &search);
    return search.found;
}

MonoClassField* GetGenericListSizeField(int typeKind, MonoType* type) {
    if (typeKind != MONO_TYPE_GENERICINST) {
        return nullptr;
    }
    MonoClass* klass = mono_class_from_mono_type(type);
    if (klass == nullptr || std::strcmp(mono_class_get_name(klass), "List`1") != 0 ||
        mono_class_get_image(klass) != mono_get_corlib()) {
        return nullptr;
    }
    return mono_class_get_field_from_name(klass, "_size");
}

int GetFieldOffsetByName(MonoClass* klass, const char* fieldName) {
    MonoClassField* field = klass != nullptr ? mono_class_get_field_from_name(klass, fieldName) : nullptr;
    return field != nullptr ? static_cast<int>(mono_field_get_offset(field)) : -1;
}

bool IsGenericTypeDefinition(MonoClass* klass) {
    if (klass == nullptr || IsConstructedGenericType(klass)) {
        return false;
    }
    return std::strchr(mono_class_get_name(klass), '`') != nullptr;
}

bool IsConstructedGenericType(MonoClass* klass) {
    return klass != nullptr && mono_type_get_type(mono_class_get_type(klass)) == MONO_TYPE_GENERICINST;
}

bool MethodHasAttribute(MonoMethod* method, MonoClass* attributeClass) {
    MonoCustomAttrInfo* attributes = mono_custom_attrs_from_method(method);
    if (attributes == nullptr) {
        return false;
    }
    bool has = mono_custom_attrs_has_attr(attributes, attributeClass);
    mono_custom_attrs_free(attributes);
    return has;
}

MonoClass* GetMethodReturnClass(MonoMethod* method) {
    MonoMethodSignature* signature = mono_method_signature(method);
    MonoType* returnType = signature != nullptr ? mono_signature_get_return_type(signature) : nullptr;
    return returnType != nullptr ? mono_class_from_mono_type(returnType) : nullptr;
}

const char* GetMethodName(MonoMethod* method) { return mono_method_get_name(method); }

MonoReflectionType* TypeObjectForClass(MonoClass* klass) {
    return klass != nullptr ? mono_type_get_object(mono_domain_get(), mono_class_get_type(klass)) : nullptr;
}

bool SetFieldValueByName(MonoObject* object, const char* fieldName, void* value) {
    MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(object), fieldName);
    if (field == nullptr) {
        return false;
    }
    mono_field_set_value(object, field, value);
    return true;
}

MonoAssembly* FindAssemblyInSearchPaths(const char* fileName) {
    for (const std::string& folder : GetManagedAssemblySearchPaths()) {
        MonoAssembly* assembly = mono_domain_assembly_open(mono_domain_get(), JoinPath(folder, fileName).c_str());
        if (assembly != nullptr) {
            return assembly;
        }
    }
    return nullptr;
}

MonoMethod* FindMethodInAssemblyFile(const char* fileName, const char* nameSpace, const char* className,
                                     const char* methodName) {
    MonoAssembly* assembly = FindAssemblyInSearchPaths(fileName);
    MonoClass* klass = assembly != nullptr ? mono_class_from_name(mono_assembly_get_image(assembly), nameSpace, className)
                                           : nullptr;
    return klass != nullptr ? mono_class_get_method_from_name(klass, methodName, -1) : nullptr;
}

MonoObject* CallDefaultConstructor(MonoObject* object, MonoObject** exception) {
    *exception = nullptr;
    MonoClass* klass = mono_object_get_class(object);
    void* iterator = nullptr;
    while (MonoMethod* method = mono_class_get_methods(klass, &iterator)) {
        MonoMethodSignature* signature = mono_method_signature(method);
        if (std::strcmp(mono_method_get_name(method), ".ctor") == 0 && signature != nullptr &&
            mono_signature_get_param_count(signature) == 0) {
            return mono_runtime_invoke(method, object, nullptr, exception);
        }
    }
    return nullptr;
}

void CallDefaultConstructorLogged(MonoObject* object) {
    MonoObject* exception = nullptr;
    CallDefaultConstructor(object, &exception);
    if (exception != nullptr) {
        LogManagedException(exception);
    }
}

namespace {

[[noreturn]] void ThrowFromImage(MonoImage* image, const char* nameSpace, const char* className, const char* format,
                                 va_list arguments) {
    char message[kMessageBufferSize];
    std::vsnprintf(message, sizeof(message), format, arguments);
    throw ManagedExceptionRaise{mono_exception_from_name_msg(image, nameSpace, className, message)};
}

}  // namespace

void RaiseManagedException(const char* nameSpace, const char* className, const char* format, va_list arguments) {
    ThrowFromImage(mono_get_corlib(), nameSpace, className, format, arguments);
}

void RaiseSystemException(const char* className, const char* format, va_list arguments) {
    ThrowFromImage(mono_get_corlib(), "System", className, format, arguments);
}

#define ORVEX_RAISE_FROM(image, nameSpace, className)                    \
    va_list arguments;                                                   \
    va_start(arguments, format);                                         \
    ThrowFromImage((image), (nameSpace), (className), format, arguments)

void RaiseManagedExceptionFormatted(const char* className, const char* format, ...) {
    ORVEX_RAISE_FROM(mono_get_corlib(), "System", className);
}

void RaiseIndexOutOfRangeException(const char* format, ...) {
    ORVEX_RAISE_FROM(mono_get_corlib(), "System", "IndexOutOfRangeException");
}

void RaiseNullException(const char* format, ...) {
    ORVEX_RAISE_FROM(mono_get_corlib(), "System", "NullReferenceException");
}

void RaiseArgumentException(const char* format, ...) {
    ORVEX_RAISE_FROM(mono_get_corlib(), "System", "ArgumentException");
}

void RaiseInvalidOperationException(const char* format, ...) {
    ORVEX_RAISE_FROM(mono_get_corlib(), "System", "InvalidOperationException");
}

void RaiseSecurityException(const char* format, ...) {
    ORVEX_RAISE_FROM(mono_get_corlib(), "System.Security", "SecurityException");
}

void RaiseOrvexException(const char* format, ...) {
    MonoManager* manager = GetMonoManagerPtr();
    ORVEX_RAISE_FROM(manager != nullptr ? manager->GetEngineImage() : nullptr, "OrvexEngine", "OrvexException");
}

#undef ORVEX_RAISE_FROM

void RaiseNullExceptionObject(MonoObject* object) {
    (void)object;
    throw ManagedExceptionRaise{mono_exception_from_name_msg(mono_get_corlib(), "System", "NullReferenceException", "")};
}

void LogManagedException(MonoObject* exception, int contextInstanceID, const char* prefix) {
    MonoManager* manager = GetMonoManagerPtr();
    MonoString* message = nullptr;
    MonoString* stackTrace = nullptr;
    if (manager != nullptr && manager->GetCommonClasses().extractStringFromExceptionInternal != nullptr) {
        void* arguments[3] = {exception, &message, &stackTrace};
        MonoObject* thrown = nullptr;
        mono_runtime_invoke(manager->GetCommonClasses().extractStringFromExceptionInternal, nullptr, arguments,
                            &thrown);
        if (thrown != nullptr) {
            std::string text =
                "Couldn't extract exception string from exception (another exception of class '" +
                GetClassName(mono_object_get_class(thrown)) + "' was thrown while processing the stack trace)";
            ErrorString(text);
            return;
        }
    }
    std::string text = ConvertManagedString(message);
    if (prefix != nullptr && prefix[0] != '\0') {
        text = prefix + text;
    }
    std::string rawTrace = ConvertManagedString(stackTrace);
    std::string processedTrace;
    std::string file;
    int line = -1;
    if (!rawTrace.empty()) {
        PostprocessStackTrace(rawTrace.c_str(), processedTrace);
        ExtractFileAndLine(processedTrace.c_str(), line, file);
    }
    LogDebugMessageCore(text.c_str(), processedTrace.c_str(), rawTrace.c_str(), 0, file.c_str(), line,
                        kScriptingException, contextInstanceID);
}

void PostprocessStackTrace(const char* rawStackTrace, std::string& out) {
    MonoManager* manager = GetMonoManagerPtr();
    if (manager == nullptr || manager->GetCommonClasses().postprocessStacktrace == nullptr) {
        return;
    }
    mono_bool strip = true;
    void* arguments[2] = {NewManagedString(rawStackTrace), &strip};
    MonoObject* thrown = nullptr;
    MonoObject* result =
        mono_runtime_invoke(manager->GetCommonClasses().postprocessStacktrace, nullptr, arguments, &thrown);
    if (thrown != nullptr) {
        ConsolePrintf("Failed to postprocess stacktrace\n");
        return;
    }
    out = ConvertManagedString(reinterpret_cast<MonoString*>(result));
}

namespace {

// The location of the next "(at file:line)" from `from`; npos when there is none.
size_t NextLocation(const std::string& text, size_t from, std::string& file, int& line) {
    size_t at = text.find("(at ", from);
    if (at == std::string::npos) {
        return at;
    }
    size_t fileStart = at + 4;
    size_t colon = text.find(':', fileStart);
    if (colon == std::string::npos) {
        return std::string::npos;
    }
    file = text.substr(fileStart, colon - fileStart);
    ConvertSeparatorsToForward(file);
    line = std::atoi(text.c_str() + colon + 1);
    return colon + 1;
}

}  // namespace

bool ExtractFileAndLine(const char* stackTrace, int& line, std::string& file) {
    std::string text = stackTrace != nullptr ? stackTrace : "";
    size_t position = NextLocation(text, 0, file, line);
    if (position == std::string::npos) {
        return false;
    }
    if (IsProjectPath(file)) {
        return false;
    }
    std::string laterFile;
    int laterLine = -1;
    while ((position = NextLocation(text, position, laterFile, laterLine)) != std::string::npos) {
        if (!IsAbsolutePath(laterFile)) {
            file = laterFile;
            line = laterLine;
            break;
        }
    }
    return true;
}

bool IsProjectPath(const std::string& path) {
    std::string folder = GetCurrentDirectory();
    return !IsAbsolutePath(path) || (!folder.empty() && path.compare(0, folder.size(), folder) == 0);
}

namespace {

const int kAttachSlotCount = 4;

struct AttachSlot {
    ThreadID thread;
    MonoThread* runtimeThread;
    int count;
};

Mutex gAttachMutex;
AttachSlot gAttachSlots[kAttachSlotCount];

// A free slot keeps count 0.
AttachSlot* FindCurrentThreadSlot() {
    for (AttachSlot& slot : gAttachSlots) {
        if (slot.count > 0 && Thread::IsCurrentThread(slot.thread)) {
            return &slot;
        }
    }
    return nullptr;
}

}  // namespace

ThreadID AttachCurrentThreadToRuntime(MonoDomain* domain) {
    Mutex::AutoLock lock(gAttachMutex);
    ThreadID thread = Thread::GetCurrentThreadID();
    if (AttachSlot* slot = FindCurrentThreadSlot()) {
        slot->count++;
        return thread;
    }
    for (AttachSlot& slot : gAttachSlots) {
        if (slot.count == 0) {
            slot.thread = thread;
            slot.runtimeThread = mono_thread_attach(domain);
            slot.count = 1;
            return thread;
        }
    }
    return 0;
}

bool DetachCurrentThreadFromRuntime() {
    Mutex::AutoLock lock(gAttachMutex);
    AttachSlot* slot = FindCurrentThreadSlot();
    if (slot == nullptr) {
        return false;
    }
    if (--slot->count == 0) {
        mono_thread_detach(slot->runtimeThread);
        *slot = AttachSlot();
    }
    return true;
}

ScopedThreadAttach::ScopedThreadAttach(MonoDomain* domain) : m_Attached(false), m_CanCallManaged(true) {
    if (!CurrentThreadIsMainThread()) {
        m_Attached = AttachCurrentThreadToRuntime(domain) != ThreadID();
        m_CanCallManaged = m_Attached;
    }
}

ScopedThreadAttach::~ScopedThreadAttach() {
    if (m_Attached) {
        DetachCurrentThreadFromRuntime();
    }
}
