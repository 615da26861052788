#pragma once

// Brevalo is built with hidden visibility; only what carries BREVALO_EXPORT is part of its interface.
#if defined(_WIN32)
#if defined(BREVALO_BUILDING)
#define BREVALO_EXPORT __declspec(dllexport)
#else
#define BREVALO_EXPORT __declspec(dllimport)
#endif
#else
#define BREVALO_EXPORT __attribute__((visibility("default")))
#endif
