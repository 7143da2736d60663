#pragma once

// Arguments whose sine or cosine lies extremely close to a rounding boundary
// between two doubles: they need the most precision to round correctly.
namespace kilosynth::test {

// Worst cases for correct rounding found by Lefevre and Muller's exhaustive
// search (one in five of the very worst, as published with CRlibm's test
// vectors): sin and cos need more than 2^-100 of precision here.
inline constexpr double HardSineArguments[] = {
    0x1.54b3504c6b4a3p-1,  0x1.84d161f7b171cp-10, 0x1.9161eb1f20886p-10, 0x1.c4c8b9f809874p-10,
    0x1.c558bb83fe758p-10, 0x1.c60cdb2cd0303p-10, 0x1.446b74d46480cp-11, 0x1.6e3bbdba9ae42p-11,
    0x1.f12960ec65acbp-11, 0x1.8bc6a16659cdap-12, 0x1.c63d1e34b8dd8p-12, 0x1.ecc3edd1ccccep-12,
    0x1.107b328b22c92p-13, 0x1.2359262c76506p-13, 0x1.8682328e43efdp-13, 0x1.852ecf61f5f67p-14,
    0x1.8d41a9eb26026p-14, 0x1.997d35866ce04p-14, 0x1.c033181c04101p-14, 0x1.708b239a9dd02p-15,
    0x1.986a75aeb40f4p-16, 0x1.aa6782f196027p-16, 0x1.55a1feaa926f1p-16, 0x1.98ec45c2eaa5ep-17,
    0x1.6800000002f76p-17, 0x1.d81c0fe235a3dp-17, 0x1.e00000000708p-17,  0x1.7388a06068301p-18,
    0x1.1872e4d27cfb9p-18, 0x1.13841c84df561p-19, 0x1.202c386b35cacp-19, 0x1.32b8464dd24abp-19,
    0x1.580646ae65d0ep-19, 0x1.8175b05446bd1p-19, 0x1.bc13870c062f4p-19, 0x1.c420e5a255372p-19,
    0x1.1c63df63d59dp-2,   0x1.50954b7bbf87bp-2,  0x1.69b8bc35af31fp-2,  0x1.e05b0e0a809bcp-2,
    0x1.4bec6c97ff89ap-20, 0x1.56afd8a717aaap-20, 0x1.7c94ac65768c4p-20, 0x1.9baddc3e50b47p-20,
    0x1.a2ce34e9584edp-20, 0x1.ab8aeac473b99p-21, 0x1.37d8eed285d62p-21, 0x1.c47fb71e1a10fp-21,
    0x1.e267dbfdf41a7p-21, 0x1.fd1109fca2f82p-21, 0x1.a050ba4d79ae6p-22, 0x1.5ce31c83539eap-22,
    0x1.61246d6ad9af9p-22, 0x1.3bacd6561ff5ep-24, 0x1.7137449123ef7p-25, 0x1.e3cf476542bd1p-25,
    0x1.2fc3d8d81b559p-3,  0x1.01a9891dd8e91p-4,  0x1.09d9410464c64p-5,  0x1.2cb566b139f7ep-5,
    0x1.69949b3d51fb1p-5,  0x1.1d60c80ae0d38p-6,  0x1.289869cfcd01dp-6,  0x1.4c377e1d8441fp-6,
    0x1.646a68c0185d4p-6,  0x1.d641e6d5e769ap-6,  0x1.ea829e3e988e5p-6,  0x1.4cf42052e2f0ep-7,
    0x1.8479f46c5bb63p-9,  0x1.d37487f715637p-9,  0x1.02c2f02bd16d5p+0,  0x1.8272d4fd7730bp+0,
    0x1.d1772843917d7p+0,
};
inline constexpr double HardCosineArguments[] = {
    0x1.7ab1847e2d065p-1,  0x1.a321dc823bc29p-1,  0x1.be14312af321bp-1,  0x1.ec7ae5cb5c876p-1,
    0x1.35a49e8e83c61p-10, 0x1.3ee7fa9e7d93ep-10, 0x1.407b2bb6875aap-10, 0x1.6a4c38abdcbacp-10,
    0x1.6ea868bda0dbcp-10, 0x1.e3249e85ed948p-10, 0x1.09e76d0393f4p-11,  0x1.2312bee38106dp-11,
    0x1.402e502aeacbp-12,  0x1.be82a2af95bb1p-12, 0x1.ff6bd2afd78a4p-12, 0x1.9c7325a9582b2p-13,
    0x1.347167982efaap-14, 0x1.e85412599a00ep-14, 0x1.59dd111c289acp-14, 0x1.88b1cbeef002fp-14,
    0x1.a13d0112ffd7fp-14, 0x1.21c16dc65a4fp-15,  0x1.34363b3a0a6e9p-15, 0x1.30b781e0842ffp-16,
    0x1.b6a903a100607p-16, 0x1.c4fe5706cc7b8p-16, 0x1.cbae9d882ec5ap-16, 0x1.2000000003ccp-17,
    0x1.3800000004d3dp-17, 0x1.48e6a8a73f91ep-17, 0x1.649cc398d94b9p-17, 0x1.68000000076a7p-17,
    0x1.980000000acb9p-17, 0x1.abc4c4dfa860ep-17, 0x1.b00000000cd08p-17, 0x1.bc26e050f58bap-17,
    0x1.e00000001194p-17,  0x1.0c016ecd59cf6p-18, 0x1.1aa629d3661f8p-18, 0x1.2000000000f3p-18,
    0x1.6d97e60102b3dp-18, 0x1.8a3c15689adbep-18, 0x1.a7e2693b54bb2p-18, 0x1.b94c74703d951p-18,
    0x1.e3fc2a4c86766p-18, 0x1.18b4ccf0fd0a5p-19, 0x1.38a17a50ca203p-19, 0x1.e5e52205d72fcp-19,
    0x1.42550643e9932p-19, 0x1.1e0d7f3a1c0cbp-2,  0x1.0b4859e99cd17p-20, 0x1.150e52ce7b42fp-20,
    0x1.836185e74727ap-20, 0x1.27e451bb94505p-21, 0x1.458d455549c72p-21, 0x1.51c1df061030bp-21,
    0x1.5e5c1cd6c4e6fp-22, 0x1.226f24f6b2a4ap-22, 0x1.83a63a3bad1c4p-22, 0x1.38b79579d3ebep-22,
    0x1.f5e67fdcbdf94p-22, 0x1.aed02cdd310a3p-22, 0x1.8000000000024p-22, 0x1.08d8dd3b1d9adp-23,
    0x1.58a68a4a8d9f5p-24, 0x1.6a09e667f3bcdp-25, 0x1.8a85c24f7065ap-25, 0x1.7efa9b716ba22p-3,
    0x1.c41fbfbfb58cp-3,   0x1.dbfbe258b6554p-3,  0x1.e6ab2bfa47082p-3,  0x1.f3db49626230bp-3,
    0x1.270df70e010f7p-4,  0x1.537ddbb22c2c8p-4,  0x1.da9043ddcd3cbp-4,  0x1.47712d7f8ed7ep-5,
    0x1.746e7f6dcc3b2p-5,  0x1.83f386688e80ap-5,  0x1.d8841807373cdp-5,  0x1.fcbf79e95562cp-5,
    0x1.f70ad89ccacf9p-5,  0x1.46ead4473a3b4p-6,  0x1.20f7532e0b167p-6,  0x1.97ccd3d2c438fp-6,
    0x1.674e568fe6b7fp-6,  0x1.d52bda7ff9918p-6,  0x1.e317f35d42416p-6,  0x1.f849414ea93b6p-6,
    0x1.0709306843987p-7,  0x1.0066bbcf2cf68p-7,  0x1.76937c1e708e6p-7,  0x1.92e4fbb59f545p-7,
    0x1.f8e9aa64e5dbfp-7,  0x1.8367c95eea78cp-8,  0x1.9e3cd27d785edp-8,  0x1.b71f0304dd6e3p-8,
    0x1.0bd74777db82bp-9,  0x1.444111b54c1fdp-9,  0x1.d91f204aae981p-9,  0x1.ea37742cba939p-9,
    0x1.ca5da9bcfecfdp-9,  0x1.2cc8b29df4504p+0,
};

// Hard cases near multiples of pi (Gvozdev), huge arguments from Sun's libmcr
// tests, and 6381956970095103 * 2^797, the double nearest a multiple of pi/2.
inline constexpr double OtherHardArguments[] = {
    0x1.32ce90b3217ep+18,    0x1.32ce90b32181ep+18,   0x1.32ce90b32181fp+18,
    0x1.32ce90b32173ep+18,   0x1.921fb54c42d18p+2,    -0x1.5f9f1bdb17192p+749,
    0x1.00c52a5812bd6p+521,  -0x1.f35d6564377c3p+456, 0x1.d63ee836fd883p+982,
    -0x1.d1761c4bb82b3p+663, -0x1.78cfb5a61082p+322,  -0x1.8a70ced3226b7p+836,
    0x1.f2a7172cc06cdp+341,  -0x1.70e3992b8e579p+638, -0x1.1a765ea9ec213p+196,
    0x1.a171863a223bap+751,  0x1.1ed9b5c46b27p+201,   0x1.2e9eff2eb5e07p+7,
    0x1.6ac5b262ca1ffp+849,
};

} // namespace kilosynth::test
