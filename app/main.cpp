#include <cstdio>
int main() { std::puts("Cobaltfern"); return 0; }
