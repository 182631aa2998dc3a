// Hosts the test programs' shared precompiled header; nothing runs it.
int main() { return 0; }
