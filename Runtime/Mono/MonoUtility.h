#pragma once

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Threads/Thread.h"

#include <cstdarg>
#include <string>
#include <vector>

// Reporter modes of managed problems.
enum ScriptingLogMode {
    kScriptingError = 0x804,
    kScriptingException = 0x20104,
    kScriptingAssemblyError = 0x44,
};

// Strings and arrays.
std::string ConvertManagedString(MonoString* text);
// Texts the runtime refuses (invalid UTF-8) become the empty managed string.
MonoString* NewManagedString(const char* text);
MonoString* NewManagedString(const std::string& text);
// A zero-terminated UTF-16 text.
MonoString* NewManagedStringFromUTF16(const mono_unichar2* text);
MonoString* NewManagedStringFromBytes(const char* bytes, int length);
MonoString* FormatManagedString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string ManagedObjectToString(MonoObject* object);
std::string ExceptionToString(MonoObject* exception);
MonoArray* StringVectorToManagedArray(const std::vector<const char*>& texts);
void ManagedStringArrayToVector(MonoArray* array, std::vector<std::string>& out);
int ManagedArrayLength(MonoArray* array);
int ManagedArrayLengthOrZero(MonoArray* array);
MonoArray* NewManagedArray(MonoClass* elementClass, int length);
// Rewrites a one-dimensional array's length in place, allocating nothing: the array shows
// fewer elements than it holds. The length must not exceed the array's real size.
void SetManagedArrayLength(MonoArray* array, int length);
MonoArray* NewManagedArray2D(int length0, int length1, MonoClass* elementClass);
MonoArray* NewManagedArray3D(int length0, int length1, int length2, MonoClass* elementClass);
// The length along one dimension of an array of that many dimensions or more; -1 when the
// array has fewer.
int ManagedArrayDimensionLength(MonoArray* array, int dimension);

// Values, classes and methods.
bool ManagedBoolValue(MonoObject* object);
int ManagedIntValue(MonoObject* object);
MonoClass* ClassFromReflectionType(MonoReflectionType* type);
bool ScriptingClassIsSubclassOf(MonoClass* klass, MonoClass* baseClass);
std::string GetClassName(MonoClass* klass);
std::string GetClassNamespace(MonoClass* klass);
MonoClass* GetParentClass(MonoClass* klass);
bool IsNativeEngineClass(MonoClass* klass);
MonoClass* ClassFromCorlib(const char* nameSpace, const char* className);
MonoClass* FindClassInAnyAssembly(const char* nameSpace, const char* className);
MonoClassField* GetGenericListSizeField(int typeKind, MonoType* type);
// The byte offset of a named instance field within the managed object, -1 when absent.
int GetFieldOffsetByName(MonoClass* klass, const char* fieldName);
// Generic script classes: a definition still has open parameters, a constructed type not.
bool IsGenericTypeDefinition(MonoClass* klass);
bool IsConstructedGenericType(MonoClass* klass);
bool MethodHasAttribute(MonoMethod* method, MonoClass* attributeClass);
MonoClass* GetMethodReturnClass(MonoMethod* method);
const char* GetMethodName(MonoMethod* method);
MonoReflectionType* TypeObjectForClass(MonoClass* klass);
bool SetFieldValueByName(MonoObject* object, const char* fieldName, void* value);
MonoAssembly* FindAssemblyInSearchPaths(const char* fileName);
MonoMethod* FindMethodInAssemblyFile(const char* fileName, const char* nameSpace, const char* className,
                                     const char* methodName);
MonoObject* CallDefaultConstructor(MonoObject* object, MonoObject** exception);
void CallDefaultConstructorLogged(MonoObject* object);

// Exceptions raised for scripts. A raiser throws a native exception that carries the
// managed one; the internal-call entry (InternalCall.h) hands it to the runtime once every
// native frame of the binding has been unwound, so no destructor is skipped.
struct ManagedExceptionRaise {
    MonoException* exception;
};
[[noreturn]] void RaiseManagedException(const char* nameSpace, const char* className, const char* format,
                                        va_list arguments);
[[noreturn]] void RaiseSystemException(const char* className, const char* format, va_list arguments);
[[noreturn]] void RaiseManagedExceptionFormatted(const char* className, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
[[noreturn]] void RaiseIndexOutOfRangeException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseNullException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseArgumentException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseInvalidOperationException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseSecurityException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseNullExceptionObject(MonoObject* object);
[[noreturn]] void RaiseOrvexException(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Exception logging and stack traces.
void LogManagedException(MonoObject* exception, int contextInstanceID = 0, const char* prefix = "");
void PostprocessStackTrace(const char* rawStackTrace, std::string& out);
bool ExtractFileAndLine(const char* stackTrace, int& line, std::string& file);
bool IsProjectPath(const std::string& path);

// Threads other than the main and loading threads attach through a table of four slots.
// The thread's id, or 0 (ThreadID()) when all four slots belong to other threads: the
// thread is then not attached and must not call managed code.
ThreadID AttachCurrentThreadToRuntime(MonoDomain* domain);
bool DetachCurrentThreadFromRuntime();

// Attaches a foreign thread (an audio callback's) for its scope; the main thread is left
// alone. Callers skip managed code when attached() is false.
class ScopedThreadAttach {
public:
    explicit ScopedThreadAttach(MonoDomain* domain);
    ~ScopedThreadAttach();
    ScopedThreadAttach(const ScopedThreadAttach&) = delete;
    ScopedThreadAttach& operator=(const ScopedThreadAttach&) = delete;
    bool attached() const { return m_CanCallManaged; }

private:
    bool m_Attached;
    bool m_CanCallManaged;
};
