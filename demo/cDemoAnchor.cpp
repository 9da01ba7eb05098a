// Does nothing: it takes no arguments and its body is empty.
void sorvandDemoAnchor() {}
