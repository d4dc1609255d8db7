using System;
using System.Runtime.CompilerServices;

namespace OrvexEngine
{
    public partial struct CacheIndex { public string name; public int bytesUsed; public int expires; }

    public sealed partial class WWW : IDisposable
    {
        // The player keeps its download here; no managed code reads it.
        internal IntPtr m_Ptr;

        public WWW(string url) { InitWWW(url, null, new string[0]); }
        public WWW(string url, byte[] postData, string[] headers) { InitWWW(url, postData, headers); }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern WWW(string url, int version);
        // The bundle comes from the download cache when this url and version are there.
        public static WWW LoadFromCacheOrDownload(string url, int version) { return new WWW(url, version); }
        public void Dispose() { DestroyWWW(true); }
        ~WWW() { DestroyWWW(false); }

        [MethodImpl(MethodImplOptions.InternalCall)] extern void DestroyWWW(bool cancel);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void InitWWW(string url, byte[] postData, string[] iHeaders);
        public extern string responseHeadersString { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern byte[] bytes { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern int size { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern string error { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        [MethodImpl(MethodImplOptions.InternalCall)] extern Texture2D GetTexture(bool markNonReadable);
        public Texture2D texture { get { return GetTexture(false); } }
        [MethodImpl(MethodImplOptions.InternalCall)] extern Object GetAudioClip(bool threeD, bool stream, int audioType);
        public Object GetAudioClip(bool threeD, bool stream) { return GetAudioClip(threeD, stream, 0); }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void LoadImageIntoTexture(Texture2D tex);
        public extern bool isDone { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern string GetURL(string url);
        public extern float progress { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern float uploadProgress { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void LoadOrvexWeb();
        public extern Object oggVorbis { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern string url { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern AssetBundle assetBundle { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern int threadPriority
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }
    }

    public sealed partial class Caching
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool CleanCache();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool CleanNamedCache(string name);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool DeleteFromCache(string url);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int GetVersionFromCache(string url);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool IsVersionCached(string url, int version);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool MarkAsUsed(string url, int version);
        public static extern CacheIndex[] index { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern long spaceFree { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern long maximumAvailableDiskSpace
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }
        public static extern long spaceOccupied { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern long spaceAvailable { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern long spaceUsed { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern int expirationDelay
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }
        public static extern bool enabled
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }
        public static extern bool ready { [MethodImpl(MethodImplOptions.InternalCall)] get; }
    }

    public sealed partial class OrvexLogWriter
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void WriteStringToOrvexLog(string s);
    }
}
