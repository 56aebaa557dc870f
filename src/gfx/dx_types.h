// The Direct3D 9 numbers the graphics layer keeps: formats, pools, render and
// sampler states, blend factors and the like. Callers pass these values, the
// layer translates them for the drawing backend.
#pragma once
#include <cstdint>

enum DxFormat : int32_t {
    kDxFmtUnknown = 0,
    kDxFmtR8G8B8 = 20,
    kDxFmtA8R8G8B8 = 21,
    kDxFmtX8R8G8B8 = 22,
    kDxFmtR5G6B5 = 23,
    kDxFmtX1R5G5B5 = 24,
    kDxFmtA1R5G5B5 = 25,
    kDxFmtA4R4G4B4 = 26,
    kDxFmtA8 = 28,
    kDxFmtD24S8 = 75,
    kDxFmtD24X8 = 77,
    kDxFmtD16 = 80,
};

enum DxPool : int32_t { kDxPoolDefault = 0, kDxPoolManaged = 1, kDxPoolSystemMem = 2 };
constexpr uint32_t kDxUsageRenderTarget = 0x1;
constexpr uint32_t kDxUsageDepthStencil = 0x2;

enum DxRenderState : int32_t {
    kDxRsZEnable = 7,
    kDxRsFillMode = 8,
    kDxRsShadeMode = 9,
    kDxRsZWriteEnable = 14,
    kDxRsAlphaTestEnable = 15,
    kDxRsLastPixel = 16,
    kDxRsSrcBlend = 19,
    kDxRsDestBlend = 20,
    kDxRsCullMode = 22,
    kDxRsZFunc = 23,
    kDxRsAlphaRef = 24,
    kDxRsAlphaFunc = 25,
    kDxRsDitherEnable = 26,
    kDxRsAlphaBlendEnable = 27,
    kDxRsFogEnable = 28,
    kDxRsSpecularEnable = 29,
    kDxRsClipping = 136,
    kDxRsLighting = 137,
    kDxRsNormalizeNormals = 143,
    kDxRsMultisampleAntialias = 161,
    kDxRsMultisampleMask = 162,
    kDxRsBlendOp = 171,
    kDxRsAntialiasedLineEnable = 176,
    kDxRsSeparateAlphaBlendEnable = 206,
    kDxRsSrcBlendAlpha = 207,
    kDxRsDestBlendAlpha = 208,
    kDxRsBlendOpAlpha = 209,
};
constexpr int32_t kDxRenderStateCount = 256;

enum DxBlend : uint32_t {
    kDxBlendZero = 1,
    kDxBlendOne = 2,
    kDxBlendSrcColor = 3,
    kDxBlendInvSrcColor = 4,
    kDxBlendSrcAlpha = 5,
    kDxBlendInvSrcAlpha = 6,
    kDxBlendDestAlpha = 7,
    kDxBlendInvDestAlpha = 8,
    kDxBlendDestColor = 9,
    kDxBlendInvDestColor = 10,
};
enum DxBlendOp : uint32_t {
    kDxBlendOpAdd = 1,
    kDxBlendOpSubtract = 2,
    kDxBlendOpRevSubtract = 3,
    kDxBlendOpMin = 4,
    kDxBlendOpMax = 5,
};
// D3DCMP_NEVER 1 ... D3DCMP_ALWAYS 8.
enum DxCompare : uint32_t { kDxCmpLess = 2, kDxCmpLessEqual = 4, kDxCmpGreater = 5, kDxCmpAlways = 8 };

enum DxSamplerState : int32_t { kDxSampAddressU = 1, kDxSampAddressV = 2, kDxSampMagFilter = 5, kDxSampMinFilter = 6 };
constexpr int32_t kDxSamplerStateCount = 14;
enum DxTextureFilter : uint32_t {
    kDxTexfNone = 0,
    kDxTexfPoint = 1,
    kDxTexfLinear = 2,
    kDxTexfAnisotropic = 3,
    kDxTexfPyramidalQuad = 6,
    kDxTexfGaussianQuad = 7,
};
constexpr uint32_t kDxTaddressWrap = 1;
constexpr uint32_t kDxTaddressClamp = 3;

// D3DCULL: which winding the device drops.
enum DxCull : uint32_t { kDxCullNone = 1, kDxCullClockwise = 2, kDxCullCounterClockwise = 3 };
// D3DFILL_SOLID.
constexpr uint32_t kDxFillSolid = 3;

enum DxTextureStageState : int32_t {
    kDxTssColorOp = 1,
    kDxTssColorArg1 = 2,
    kDxTssColorArg2 = 3,
    kDxTssAlphaOp = 4,
    kDxTssAlphaArg1 = 5,
    kDxTssAlphaArg2 = 6,
    kDxTssTexCoordIndex = 11,
};
constexpr int32_t kDxTextureStageStateCount = 33;

enum DxTransformState : int32_t { kDxTsView = 2, kDxTsProjection = 3, kDxTsWorld = 256 };

enum DxClearFlags : uint32_t { kDxClearTarget = 1, kDxClearZBuffer = 2, kDxClearStencil = 4 };

enum DxPrimitiveType : int32_t { kDxPtPointList = 1, kDxPtLineList = 2, kDxPtTriangleList = 4 };

// Flexible vertex formats of the draw commands.
constexpr uint32_t kDxFvfScreen = 0x1C4;  // XYZRHW, DIFFUSE, SPECULAR, TEX1
constexpr uint32_t kDxFvfWorld = 0x1C2;   // XYZ, DIFFUSE, SPECULAR, TEX1
constexpr uint32_t kDxFvfNormal = 0x112;  // XYZ, NORMAL, TEX1
constexpr uint32_t kDxFvfScreenTex8 = 0x8C4;
constexpr uint32_t kDxFvfMesh = 0x152;    // XYZ, NORMAL, DIFFUSE, TEX1 (36 bytes)

// D3DSURFACE_DESC: format, type, usage, pool, multisample type and quality, size.
struct DxSurfaceDesc {
    int32_t format = 0;
    int32_t type = 0;
    uint32_t usage = 0;
    int32_t pool = 0;
    int32_t multiSampleType = 0;
    uint32_t multiSampleQuality = 0;
    uint32_t width = 0;
    uint32_t height = 0;
};
