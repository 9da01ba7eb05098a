// A translation unit for libraries made only of other libraries' objects.
