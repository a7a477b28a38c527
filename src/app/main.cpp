#include <cstdio>

#ifdef _WIN32
int wmain() {
#else
int main() {
#endif
  std::puts("Zarvo");
  return 0;
}
