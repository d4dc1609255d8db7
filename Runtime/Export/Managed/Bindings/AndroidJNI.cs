using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrvexEngine
{
    // The Java bridge of the script API. This player has no Java VM: none of these calls is
    // bound, so a script that makes one gets the runtime's missing-method error.
    [StructLayout(LayoutKind.Explicit)]
    public struct jvalue
    {
        [FieldOffset(0)] public bool z;
        [FieldOffset(0)] public byte b;
        [FieldOffset(0)] public char c;
        [FieldOffset(0)] public short s;
        [FieldOffset(0)] public int i;
        [FieldOffset(0)] public long j;
        [FieldOffset(0)] public float f;
        [FieldOffset(0)] public double d;
        [FieldOffset(0)] public IntPtr l;
    }

    public class AndroidJavaProxy {}
    public delegate void AndroidJavaRunnable();

    public sealed class AndroidJNI
    {
        AndroidJNI() {}
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static int AttachCurrentThread();
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static int DetachCurrentThread();
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static int GetVersion();
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static IntPtr FindClass(string name);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static IntPtr FromReflectedMethod(IntPtr refMethod);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static IntPtr FromReflectedField(IntPtr refField);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static IntPtr ToReflectedMethod(IntPtr clazz, IntPtr methodID, bool isStatic);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static IntPtr ToReflectedField(IntPtr clazz, IntPtr fieldID, bool isStatic);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static IntPtr GetSuperclass(IntPtr clazz);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static bool IsAssignableFrom(IntPtr clazz1, IntPtr clazz2);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static int Throw(IntPtr obj);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static int ThrowNew(IntPtr clazz, string message);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static IntPtr ExceptionOccurred();
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static void ExceptionDescribe();
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static void ExceptionClear();
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static void FatalError(string message);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static int PushLocalFrame(int capacity);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static IntPtr PopLocalFrame(IntPtr result);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static IntPtr NewGlobalRef(IntPtr obj);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static void DeleteGlobalRef(IntPtr obj);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static IntPtr NewLocalRef(IntPtr obj);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static void DeleteLocalRef(IntPtr obj);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static bool IsSameObject(IntPtr obj1, IntPtr obj2);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static int EnsureLocalCapacity(int capacity);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static IntPtr AllocObject(IntPtr clazz);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static IntPtr NewObject(IntPtr clazz, IntPtr methodID, jvalue[] args);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static IntPtr GetObjectClass(IntPtr obj);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static bool IsInstanceOf(IntPtr obj, IntPtr clazz);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static IntPtr GetMethodID(IntPtr clazz, string name, string sig);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static IntPtr GetFieldID(IntPtr clazz, string name, string sig);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static IntPtr GetStaticMethodID(IntPtr clazz, string name, string sig);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static IntPtr GetStaticFieldID(IntPtr clazz, string name, string sig);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static IntPtr NewStringUTF(string bytes);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static int GetStringUTFLength(IntPtr str);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static string GetStringUTFChars(IntPtr str);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static string CallStringMethod(IntPtr obj, IntPtr methodID, jvalue[] args);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static IntPtr CallObjectMethod(IntPtr obj, IntPtr methodID, jvalue[] args);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static int CallIntMethod(IntPtr obj, IntPtr methodID, jvalue[] args);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static bool CallBooleanMethod(IntPtr obj, IntPtr methodID, jvalue[] args);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static short CallShortMethod(IntPtr obj, IntPtr methodID, jvalue[] args);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static byte CallByteMethod(IntPtr obj, IntPtr methodID, jvalue[] args);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static char CallCharMethod(IntPtr obj, IntPtr methodID, jvalue[] args);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static float CallFloatMethod(IntPtr obj, IntPtr methodID, jvalue[] args);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static double CallDoubleMethod(IntPtr obj, IntPtr methodID, jvalue[] args);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static long CallLongMethod(IntPtr obj, IntPtr methodID, jvalue[] args);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static void CallVoidMethod(IntPtr obj, IntPtr methodID, jvalue[] args);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static string GetStringField(IntPtr obj, IntPtr fieldID);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static IntPtr GetObjectField(IntPtr obj, IntPtr fieldID);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static bool GetBooleanField(IntPtr obj, IntPtr fieldID);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static byte GetByteField(IntPtr obj, IntPtr fieldID);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static char GetCharField(IntPtr obj, IntPtr fieldID);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static short GetShortField(IntPtr obj, IntPtr fieldID);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static int GetIntField(IntPtr obj, IntPtr fieldID);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static long GetLongField(IntPtr obj, IntPtr fieldID);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static float GetFloatField(IntPtr obj, IntPtr fieldID);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static double GetDoubleField(IntPtr obj, IntPtr fieldID);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static void SetStringField(IntPtr obj, IntPtr fieldID, string val);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static void SetObjectField(IntPtr obj, IntPtr fieldID, IntPtr val);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static void SetBooleanField(IntPtr obj, IntPtr fieldID, bool val);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static void SetByteField(IntPtr obj, IntPtr fieldID, byte val);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static void SetCharField(IntPtr obj, IntPtr fieldID, char val);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static void SetShortField(IntPtr obj, IntPtr fieldID, short val);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static void SetIntField(IntPtr obj, IntPtr fieldID, int val);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static void SetLongField(IntPtr obj, IntPtr fieldID, long val);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static void SetFloatField(IntPtr obj, IntPtr fieldID, float val);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static void SetDoubleField(IntPtr obj, IntPtr fieldID, double val);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static string CallStaticStringMethod(IntPtr clazz, IntPtr methodID, jvalue[] args);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static IntPtr CallStaticObjectMethod(IntPtr clazz, IntPtr methodID, jvalue[] args);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static int CallStaticIntMethod(IntPtr clazz, IntPtr methodID, jvalue[] args);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static bool CallStaticBooleanMethod(IntPtr clazz, IntPtr methodID, jvalue[] args);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static short CallStaticShortMethod(IntPtr clazz, IntPtr methodID, jvalue[] args);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static byte CallStaticByteMethod(IntPtr clazz, IntPtr methodID, jvalue[] args);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static char CallStaticCharMethod(IntPtr clazz, IntPtr methodID, jvalue[] args);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static float CallStaticFloatMethod(IntPtr clazz, IntPtr methodID, jvalue[] args);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static double CallStaticDoubleMethod(IntPtr clazz, IntPtr methodID, jvalue[] args);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static long CallStaticLongMethod(IntPtr clazz, IntPtr methodID, jvalue[] args);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static void CallStaticVoidMethod(IntPtr clazz, IntPtr methodID, jvalue[] args);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static string GetStaticStringField(IntPtr clazz, IntPtr fieldID);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static IntPtr GetStaticObjectField(IntPtr clazz, IntPtr fieldID);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static bool GetStaticBooleanField(IntPtr clazz, IntPtr fieldID);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static byte GetStaticByteField(IntPtr clazz, IntPtr fieldID);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static char GetStaticCharField(IntPtr clazz, IntPtr fieldID);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static short GetStaticShortField(IntPtr clazz, IntPtr fieldID);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static int GetStaticIntField(IntPtr clazz, IntPtr fieldID);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static long GetStaticLongField(IntPtr clazz, IntPtr fieldID);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static float GetStaticFloatField(IntPtr clazz, IntPtr fieldID);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static double GetStaticDoubleField(IntPtr clazz, IntPtr fieldID);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static void SetStaticStringField(IntPtr clazz, IntPtr fieldID, string val);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static void SetStaticObjectField(IntPtr clazz, IntPtr fieldID, IntPtr val);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static void SetStaticBooleanField(IntPtr clazz, IntPtr fieldID, bool val);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static void SetStaticByteField(IntPtr clazz, IntPtr fieldID, byte val);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static void SetStaticCharField(IntPtr clazz, IntPtr fieldID, char val);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static void SetStaticShortField(IntPtr clazz, IntPtr fieldID, short val);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static void SetStaticIntField(IntPtr clazz, IntPtr fieldID, int val);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static void SetStaticLongField(IntPtr clazz, IntPtr fieldID, long val);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static void SetStaticFloatField(IntPtr clazz, IntPtr fieldID, float val);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static void SetStaticDoubleField(IntPtr clazz, IntPtr fieldID, double val);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static IntPtr ToBooleanArray(bool[] array);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static IntPtr ToByteArray(byte[] array);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static IntPtr ToCharArray(char[] array);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static IntPtr ToShortArray(short[] array);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static IntPtr ToIntArray(int[] array);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static IntPtr ToLongArray(long[] array);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static IntPtr ToFloatArray(float[] array);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static IntPtr ToDoubleArray(double[] array);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static IntPtr ToObjectArray(IntPtr[] array);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static bool[] FromBooleanArray(IntPtr array);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static byte[] FromByteArray(IntPtr array);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static char[] FromCharArray(IntPtr array);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static short[] FromShortArray(IntPtr array);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static int[] FromIntArray(IntPtr array);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static long[] FromLongArray(IntPtr array);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static float[] FromFloatArray(IntPtr array);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static double[] FromDoubleArray(IntPtr array);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static IntPtr[] FromObjectArray(IntPtr array);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static int GetArrayLength(IntPtr array);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static IntPtr NewObjectArray(int size, IntPtr clazz, IntPtr obj);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static IntPtr GetObjectArrayElement(IntPtr array, int index);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static void SetObjectArrayElement(IntPtr array, int index, IntPtr obj);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static IntPtr NewBooleanArray(int size);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static IntPtr NewByteArray(int size);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static IntPtr NewCharArray(int size);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static IntPtr NewShortArray(int size);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static IntPtr NewIntArray(int size);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static IntPtr NewLongArray(int size);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static IntPtr NewFloatArray(int size);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static IntPtr NewDoubleArray(int size);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static bool GetBooleanArrayElement(IntPtr array, int index);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static byte GetByteArrayElement(IntPtr array, int index);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static char GetCharArrayElement(IntPtr array, int index);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static short GetShortArrayElement(IntPtr array, int index);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static int GetIntArrayElement(IntPtr array, int index);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static long GetLongArrayElement(IntPtr array, int index);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static float GetFloatArrayElement(IntPtr array, int index);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static double GetDoubleArrayElement(IntPtr array, int index);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static void SetBooleanArrayElement(IntPtr array, int index, bool val);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static void SetByteArrayElement(IntPtr array, int index, byte val);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static void SetCharArrayElement(IntPtr array, int index, char val);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static void SetShortArrayElement(IntPtr array, int index, short val);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static void SetIntArrayElement(IntPtr array, int index, int val);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static void SetLongArrayElement(IntPtr array, int index, long val);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static void SetFloatArrayElement(IntPtr array, int index, float val);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static void SetDoubleArrayElement(IntPtr array, int index, double val);
    }

    public sealed class AndroidJNIHelper
    {
        AndroidJNIHelper() {}
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static IntPtr INTERNAL_CALL_CreateJavaProxy(int delegateHandle, AndroidJavaProxy proxy);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static IntPtr CreateJavaRunnable(AndroidJavaRunnable runnable);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static IntPtr ConvertToJNIArray(System.Array array);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static System.Array ConvertFromJNIArray(IntPtr array, System.Type type);
    }
}
