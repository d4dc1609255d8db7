using System;
using System.Runtime.CompilerServices;

namespace OrvexEngine
{
    public partial class Texture : Object
    {
        public static extern int masterTextureLimit { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public static extern int anisotropicFiltering { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public virtual int width { get { return Internal_GetWidth(this); } set { throw new Exception("not implemented"); } }
        public virtual int height { get { return Internal_GetHeight(this); } set { throw new Exception("not implemented"); } }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern int Internal_GetWidth(Texture mono);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern int Internal_GetHeight(Texture mono);
        public extern int filterMode { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern int anisoLevel { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern int wrapMode { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern float mipMapBias { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public Vector2 texelSize { get { Vector2 size; Internal_GetTexelSize(this, out size); return size; } }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_GetTexelSize(Texture tex, out Vector2 output);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern int GetNativeTextureID();
    }

    public sealed partial class Texture2D : Texture
    {
        public Texture2D(int width, int height) { Internal_Create(this, width, height, 5, true, false); }
        public Texture2D(int width, int height, int format, bool mipmap) { Internal_Create(this, width, height, format, mipmap, false); }
        public Texture2D(int width, int height, int format, bool mipmap, bool linear) { Internal_Create(this, width, height, format, mipmap, linear); }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_Create(Texture2D mono, int width, int height, int format, bool mipmap, bool linear);

        public extern int mipmapCount { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern int format { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public void SetPixel(int x, int y, Color color) { INTERNAL_CALL_SetPixel(this, x, y, ref color); }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_SetPixel(Texture2D self, int x, int y, ref Color color);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern Color GetPixel(int x, int y);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern Color GetPixelBilinear(float u, float v);
        public void SetPixels(Color[] colors) { SetPixels(colors, 0); }
        public void SetPixels(Color[] colors, int miplevel)
        {
            int w = Math.Max(1, width >> miplevel), h = Math.Max(1, height >> miplevel);
            SetPixels(0, 0, w, h, colors, miplevel);
        }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void SetPixels(int x, int y, int blockWidth, int blockHeight, Color[] colors, int miplevel);
        public void SetPixels32(Color32[] colors) { SetPixels32(colors, 0); }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void SetPixels32(Color32[] colors, int miplevel);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern bool LoadImage(byte[] data);
        public Color[] GetPixels() { return GetPixels(0); }
        public Color[] GetPixels(int miplevel)
        {
            int w = Math.Max(1, width >> miplevel), h = Math.Max(1, height >> miplevel);
            return GetPixels(0, 0, w, h, miplevel);
        }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern Color[] GetPixels(int x, int y, int blockWidth, int blockHeight, int miplevel);
        public Color32[] GetPixels32() { return GetPixels32(0); }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern Color32[] GetPixels32(int miplevel);
        public void Apply() { Apply(true, false); }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void Apply(bool updateMipmaps, bool makeNoLongerReadable);
        public bool Resize(int width, int height, int format, bool hasMipMap) { return INTERNAL_CALL_Resize(this, width, height, format, hasMipMap); }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern bool INTERNAL_CALL_Resize(Texture2D self, int width, int height, int format, bool hasMipMap);
        public bool Resize(int width, int height) { return Internal_ResizeWH(width, height); }
        [MethodImpl(MethodImplOptions.InternalCall)] extern bool Internal_ResizeWH(int width, int height);
        public void Compress(bool highQuality) { INTERNAL_CALL_Compress(this, highQuality); }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_Compress(Texture2D self, bool highQuality);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern Rect[] PackTextures(Texture2D[] textures, int padding, int maximumAtlasSize, bool makeNoLongerReadable);
        public void ReadPixels(Rect source, int destX, int destY, bool recalculateMipMaps) { INTERNAL_CALL_ReadPixels(this, ref source, destX, destY, recalculateMipMaps); }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_ReadPixels(Texture2D self, ref Rect source, int destX, int destY, bool recalculateMipMaps);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern byte[] EncodeToPNG();
    }

    public sealed partial class Cubemap : Texture
    {
        public Cubemap(int size, int format, bool mipmap) { Internal_Create(this, size, format, mipmap); }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_Create(Cubemap mono, int size, int format, bool mipmap);

        public void SetPixel(int face, int x, int y, Color color) { INTERNAL_CALL_SetPixel(this, face, x, y, ref color); }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_SetPixel(Cubemap self, int face, int x, int y, ref Color color);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern Color GetPixel(int face, int x, int y);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern Color[] GetPixels(int face, int miplevel);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void SetPixels(Color[] colors, int face, int miplevel);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void Apply(bool updateMipmaps);
        public extern int format { [MethodImpl(MethodImplOptions.InternalCall)] get; }
    }

    public sealed partial class RenderTexture : Texture
    {
        public RenderTexture(int width, int height, int depth, int format)
        {
            Internal_CreateRenderTexture(this);
            this.width = width;
            this.height = height;
            this.depth = depth;
            this.format = format;
        }
        public RenderTexture(int width, int height, int depth) : this(width, height, depth, 7) {}
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_CreateRenderTexture(RenderTexture rt);

        [MethodImpl(MethodImplOptions.InternalCall)] public static extern RenderTexture GetTemporary(int width, int height, int depthBuffer, int format, int readWrite);
        public static RenderTexture GetTemporary(int width, int height) { return GetTemporary(width, height, 0, 7, 0); }
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void ReleaseTemporary(RenderTexture temp);

        public override int width { get { return Internal_GetWidth(this); } set { Internal_SetWidth(this, value); } }
        public override int height { get { return Internal_GetHeight(this); } set { Internal_SetHeight(this, value); } }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern int Internal_GetWidth(RenderTexture mono);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_SetWidth(RenderTexture mono, int width);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern int Internal_GetHeight(RenderTexture mono);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_SetHeight(RenderTexture mono, int height);
        public bool sRGBReadWrite { set { Internal_SetSRGBReadWrite(this, value); } }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_SetSRGBReadWrite(RenderTexture mono, bool sRGB);
        public extern int depth { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern bool isPowerOfTwo { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern bool sRGB { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern int format { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern bool useMipMap { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern bool isCubemap { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }

        public bool Create() { return INTERNAL_CALL_Create(this); }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern bool INTERNAL_CALL_Create(RenderTexture self);
        public void Release() { INTERNAL_CALL_Release(this); }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_Release(RenderTexture self);
        public bool IsCreated() { return INTERNAL_CALL_IsCreated(this); }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern bool INTERNAL_CALL_IsCreated(RenderTexture self);
        public void DiscardContents() { INTERNAL_CALL_DiscardContents(this); }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_DiscardContents(RenderTexture self);

        public RenderBuffer colorBuffer { get { RenderBuffer buffer; GetColorBuffer(out buffer); return buffer; } }
        public RenderBuffer depthBuffer { get { RenderBuffer buffer; GetDepthBuffer(out buffer); return buffer; } }
        [MethodImpl(MethodImplOptions.InternalCall)] extern void GetColorBuffer(out RenderBuffer res);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void GetDepthBuffer(out RenderBuffer res);

        [MethodImpl(MethodImplOptions.InternalCall)] public extern void SetGlobalShaderProperty(string propertyName);
        public static extern RenderTexture active { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public static extern bool enabled { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public Vector2 GetTexelOffset() { Vector2 offset; Internal_GetTexelOffset(this, out offset); return offset; }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_GetTexelOffset(RenderTexture tex, out Vector2 output);
    }

    // Scripts compare the buffers they were given.
    public partial struct RenderBuffer
    {
        public RenderTexture renderTexture { get { return m_RenderTexture; } }
        public IntPtr bufferPointer { get { return m_BufferPtr; } }
    }
}
