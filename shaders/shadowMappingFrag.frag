#version 450 core
// The shadow pass writes depth only.

void main() {
}
