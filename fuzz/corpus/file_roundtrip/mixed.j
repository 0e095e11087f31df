one
two
threefour

