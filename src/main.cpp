#include <cstdio>

int main() {
  std::puts("Vorn");
  return 0;
}
