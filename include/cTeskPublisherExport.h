#pragma once

// What the component's library exports: the classes and functions of this
// folder, nothing else (the library is built with hidden visibility).
#define TESKPUBLISHER_EXPORT __attribute__((visibility("default")))
