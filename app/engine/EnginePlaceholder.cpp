// The forecast engine lands here.
