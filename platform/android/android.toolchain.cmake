# Cross-compiles the game's dependencies (Bullet, Recast/Detour, SQLite) and the game for
# Android with the NDK's own toolchain file, with the settings this game ships with:
#   cmake -S <source> -B <build> -DCMAKE_TOOLCHAIN_FILE=platform/android/android.toolchain.cmake
#         [-DANDROID_ABI=armeabi-v7a] [-DPAWTOWN_DEPS_PREFIX=<folder>]
# The NDK is found through ANDROID_NDK_HOME (or ANDROID_NDK_ROOT).
if(DEFINED ENV{ANDROID_NDK_HOME})
  set(PAWTOWN_NDK $ENV{ANDROID_NDK_HOME})
elseif(DEFINED ENV{ANDROID_NDK_ROOT})
  set(PAWTOWN_NDK $ENV{ANDROID_NDK_ROOT})
else()
  message(FATAL_ERROR "Set ANDROID_NDK_HOME to the NDK's folder (docs/android.md)")
endif()

# 64-bit ARM phones, Android 7.0 and later (OpenGL ES 3.0 is guaranteed there), the shared
# C++ runtime (SDL2 and the game are two libraries and must share one).
if(NOT ANDROID_ABI)
  set(ANDROID_ABI arm64-v8a)
endif()
if(NOT ANDROID_PLATFORM)
  set(ANDROID_PLATFORM android-24)
endif()
if(NOT ANDROID_STL)
  set(ANDROID_STL c++_shared)
endif()
set(ANDROID_ARM_NEON ON)

include(${PAWTOWN_NDK}/build/cmake/android.toolchain.cmake)

# Libraries built for Android live in their own prefix; nothing of the build machine's
# /usr is ever found.
if(NOT PAWTOWN_DEPS_PREFIX)
  get_filename_component(PAWTOWN_DEPS_PREFIX ${CMAKE_CURRENT_LIST_DIR}/../../build-android/deps/prefix
                         ABSOLUTE)
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${PAWTOWN_DEPS_PREFIX})
set(ENV{PKG_CONFIG_LIBDIR} ${PAWTOWN_DEPS_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
