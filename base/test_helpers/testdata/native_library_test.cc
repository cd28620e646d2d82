// A shared library that the native-library tests load.

extern "C" {

__attribute__((visibility("default"))) int NativeLibraryTestAdd(int a, int b) {
  return a + b;
}

__attribute__((visibility("default"))) const char* NativeLibraryTestName() {
  return "native_library_test";
}

}  // extern "C"

#if defined(WITH_OBJC_IMAGE_INFO)
// The section the object runtime's compilers emit once per image.
__attribute__((section("__objc_imageinfo"), used)) static const unsigned kObjCImageInfo[2] = {0,
                                                                                             0};
#endif
