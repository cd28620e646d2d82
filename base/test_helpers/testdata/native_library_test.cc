// A shared library that the native-library tests load.

extern "C" {

__attribute__((visibility("default"))) int NativeLibraryTestAdd(int a, int b) {
  return a + b;
}

__attribute__((visibility("default"))) const char* NativeLibraryTestName() {
  return "native_library_test";
}

}  // extern "C"
